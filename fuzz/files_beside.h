#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/model/model_importer.h"
#include "platform/storage/file_system.h"

namespace fuzz {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The files of a folder of the source tree by name, for targets that read sample files once
// before fuzzing.
inline Files ReadSourceFolder(std::string_view folder) {
  Files read;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORVANTA_SOURCE_DIR) / folder, ec))
    if (auto bytes = platform::ReadFileBytes(entry.path()))
      read[entry.path().filename().string()] = std::move(bytes).Value();
  return read;
}

// A model importer's reader of the files beside the model, from those read.
inline platform::ModelFileReader ReaderOf(const Files& files) {
  return [&files](std::string_view name) {
    using R = platform::Result<std::vector<std::uint8_t>>;
    const auto file = files.find(std::string(name));
    if (file == files.end()) return R::Failure("no file " + std::string(name));
    return R::Success(file->second);
  };
}

}  // namespace fuzz
