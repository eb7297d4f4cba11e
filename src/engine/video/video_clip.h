#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A video asset: a file on the device, or the encoded bytes of one (container and all) from a
// content bundle or the shipped assets, which are also written to a file for players that open
// files. The file's extension tells the container format.
class VideoClip : public Object {
 public:
  std::string name;
  // Where the file is; with bytes only its name in messages.
  std::filesystem::path originalPath;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

}  // namespace engine
