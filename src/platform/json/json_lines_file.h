#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

enum class FileOpening { Append, Truncate };

// A file of one JSON object per line, each line flushed as it is written so that a reader (or
// a crash) sees whole lines. Safe to write from several threads.
class JsonLinesFile {
 public:
  JsonLinesFile(const std::filesystem::path& file, FileOpening opening);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& OpenError() const { return openError_; }

  // The reason when the line could not be written. Text that is not valid UTF-8 is written
  // with replacement characters rather than refused.
  std::optional<std::string> Append(const nlohmann::ordered_json& line);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::string openError_;
};

}  // namespace platform
