#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Whole-file operations. Reads hand their failure back in the result (a missing file is often
// expected); writes, folder creation and deletion log what went wrong and answer false.

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::filesystem::path& folder);

Result<Bytes> ReadFileBytes(const std::filesystem::path& file);
Result<std::string> ReadTextFile(const std::filesystem::path& file);

// Writes to a temporary file next to `file`, flushes it to disk and renames it over `file`, so
// that readers see either the old or the new content, never a part. The folder must exist.
bool WriteFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> content);
bool WriteTextFile(const std::filesystem::path& file, std::string_view content);

// True for a regular file (following links); false for folders and missing paths.
bool FileExists(const std::filesystem::path& file);

std::optional<std::uintmax_t> FileSize(const std::filesystem::path& file);

// True when a file was removed; a missing file answers false without a log line.
bool DeleteFile(const std::filesystem::path& file);

}  // namespace platform
