/*
 * Streams bytes into a uniquely named temporary, then puts it in the destination's place with one
 * rename. The constructor opens the temporary, Write() appends and Commit() closes and renames. A
 * non-null file_ means data can still be taken, and committed_ tells the destructor whether the
 * temporary must be removed.
 */
#include "backends/web/partial_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

std::filesystem::path TemporaryBeside(const std::filesystem::path& destination,
                                      std::string_view suffix) {
  // Atomic, so that threads draw different numbers: for out/a.bin, pid 70 and suffix .part, the
  // first call in the process gives out/a.bin.70-1.part.
  static std::atomic<unsigned long> counter{0};
  auto name = destination.filename().string() + "." + std::to_string(::getpid()) + "-" +
              std::to_string(++counter) + std::string(suffix);
  return destination.parent_path() / name;
}

PartialFile::PartialFile(std::filesystem::path destination)
    : destination_(std::move(destination)), temporary_(TemporaryBeside(destination_, ".part")) {
  if (destination_.filename().empty()) {
    Fail("No file name in download destination \"" + destination_.string() + "\"");
    return;
  }
  std::error_code ec;
  const auto folder = destination_.parent_path();
  // A bare file name has an empty parent and lands in the working directory, so there is no folder
  // to create.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    Fail("Cannot create folder " + folder.string() + ": " + ec.message());
    return;
  }
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) Fail("Cannot open " + temporary_.string() + ": " + std::strerror(errno));
}

PartialFile::~PartialFile() {
  if (file_) std::fclose(file_);
  if (!committed_) {
    std::error_code ignored;  // nothing to do about a temporary that cannot be removed
    std::filesystem::remove(temporary_, ignored);
  }
}

bool PartialFile::Write(std::string_view data) {
  if (!file_) return false;
  if (std::fwrite(data.data(), 1, data.size(), file_) == data.size()) return true;
  return Fail("Cannot write " + temporary_.string() + ": " + std::strerror(errno));
}

bool PartialFile::Commit() {
  if (!file_) return false;
  // fclose flushes what stdio still buffers, so a full disk may show up only here. file_ is
  // cleared even on failure, because a second fclose in the destructor would be undefined.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) return Fail("Cannot write " + temporary_.string() + ": " + std::strerror(errno));
  std::error_code ec;
  std::filesystem::rename(temporary_, destination_, ec);
  if (ec) {
    return Fail("Cannot move " + temporary_.string() + " to " + destination_.string() + ": " +
                ec.message());
  }
  committed_ = true;
  return true;
}

bool PartialFile::Fail(std::string message) {
  // The first message is kept, so a later failure cannot hide the one that came before it.
  if (error_.empty()) error_ = std::move(message);
  return false;
}

}  // namespace platform
