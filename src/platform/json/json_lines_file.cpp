/*
 * Writes JSON values as single lines to a file held open for the object's lifetime; a failed open
 * is kept as text, which every later Append returns.
 */
#include "platform/json/json_lines_file.h"

#include <cerrno>
#include <cstring>

namespace platform {

JsonLinesFile::JsonLinesFile(const std::filesystem::path& file, FileOpening opening)
    : file_(std::fopen(file.c_str(), opening == FileOpening::Append ? "ae" : "we")) {
  if (!file_) openError_ = "Could not open \"" + file.string() + "\": " + std::strerror(errno);
}

JsonLinesFile::~JsonLinesFile() {
  if (file_) std::fclose(file_);
}

std::optional<std::string> JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  // Indent -1 selects compact output, and line breaks inside strings are escaped, so the only raw
  // newline is the one added below.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // Held across write and flush so that lines from different threads cannot interleave.
  std::lock_guard lock(mutex_);
  if (!file_) return openError_;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
    return std::string("Could not write a line: ") + std::strerror(errno);
  return std::nullopt;
}

}  // namespace platform
