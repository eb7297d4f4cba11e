/*
 * Reads and writes whole files through POSIX descriptors, and leaves folder creation, queries and
 * deletion to std::filesystem. Both readers share ReadWhole, which returns its failure to the
 * caller. Both writers go through WriteFileBytes, which fills a uniquely named temporary file and
 * moves it into place only when every step before has succeeded.
 */
#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return fmt::format("\"{}\"", path.string()); }

std::string ErrnoText() { return std::strerror(errno); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closing can report a late write error, so writers close explicitly and check.
  bool Close() {
    int fd = fd_;
    // Cleared first so that the destructor does not close the same number again, when another
    // thread may already have been given it.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      // A signal arrived before any byte was written, so the same call is repeated.
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the content: if 4 of 10 bytes are accepted, the next round
    // offers the remaining 6.
    content = content.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

template <class Container>
Result<Container> ReadWhole(const fs::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen())
    return Result<Container>::Failure("Could not open " + Quoted(file) + ": " + ErrnoText());
  Container content;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Result<Container>::Failure("Could not read " + Quoted(file) + ": " + ErrnoText());
    }
    // Only zero means the end of the file; a short read just leads to another round, so the size
    // need not be known beforehand.
    if (got == 0) break;
    content.insert(content.end(), buffer, buffer + got);
  }
  return Result<Container>::Success(std::move(content));
}

// Unique among the threads and processes that may write the same file at once.
fs::path TemporaryNameFor(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the counter separates threads: in process 12 the first
  // two names end in .tmp-12-0 and .tmp-12-1.
  return file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool FailWrite(const fs::path& file, const std::string& reason) {
  Log::Error("Could not write " + Quoted(file) + ": " + reason);
  return false;
}

}  // namespace

bool CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // Judged by the error code, because create_directories also returns false when the folder
  // already exists.
  if (error) {
    Log::Error("Could not create folder " + Quoted(folder) + ": " + error.message());
    return false;
  }
  return true;
}

Result<Bytes> ReadFileBytes(const fs::path& file) { return ReadWhole<Bytes>(file); }

Result<std::string> ReadTextFile(const fs::path& file) { return ReadWhole<std::string>(file); }

bool WriteFileBytes(const fs::path& file, std::span<const std::uint8_t> content) {
  const fs::path temporary = TemporaryNameFor(file);
  // O_EXCL makes the open fail rather than reuse a file that already has this name.
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.IsOpen()) return FailWrite(file, ErrnoText());
  std::string reason;
  // The text is taken at once, since the close and unlink below may overwrite errno.
  if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0) reason = ErrnoText();
  // The file is closed even after a failed write, but the earlier reason is the one kept.
  if (!fd.Close() && reason.empty()) reason = ErrnoText();
  // Reached only with complete, synced content; being in the same folder keeps both names on one
  // file system, which rename requires.
  if (reason.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) reason = ErrnoText();
  if (reason.empty()) return true;
  ::unlink(temporary.c_str());
  return FailWrite(file, reason);
}

bool WriteTextFile(const fs::path& file, std::string_view content) {
  return WriteFileBytes(
      file, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

bool FileExists(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

std::optional<std::uintmax_t> FileSize(const fs::path& file) {
  std::error_code error;
  // Folders, missing paths and paths that cannot be examined have no size here.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  return size;
}

bool DeleteFile(const fs::path& file) {
  std::error_code error;
  bool removed = fs::remove(file, error);
  if (error) {
    Log::Error("Could not delete " + Quoted(file) + ": " + error.message());
    return false;
  }
  return removed;
}

}  // namespace platform
