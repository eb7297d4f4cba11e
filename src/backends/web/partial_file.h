#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "backends/backend_only.h"

namespace platform {

// A name beside `destination` for a file that is renamed into place later, unique within the
// process (counter) and across processes (pid), so side-by-side writers never share one.
std::filesystem::path TemporaryBeside(const std::filesystem::path& destination,
                                      std::string_view suffix);

// A download on its way to `destination`: written to a temporary file in the same folder and
// moved into place only by Commit(), so an unfinished transfer never leaves a partial file.
// The temporary is removed when the object goes without a successful Commit().
class PartialFile {
 public:
  // Creates the destination's folder when missing and opens the temporary; error() says why
  // that failed.
  explicit PartialFile(std::filesystem::path destination);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  const std::string& error() const { return error_; }
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  bool Write(std::string_view data);
  // Closes the temporary and renames it to the destination; false with error() set otherwise.
  bool Commit();

 private:
  bool Fail(std::string message);

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
  std::string error_;
};

}  // namespace platform
