/*
 * Finds the shipped files by looking for a folder with both scenes and assets in it, starting from
 * the running binary.
 */
#include "app/shipped_files.h"

#include <system_error>

namespace app {
namespace {

bool HoldsShippedFiles(const std::filesystem::path& folder) {
  // With an error code, a missing or unreadable path counts as absent instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(folder / "scenes", ec) &&
         std::filesystem::is_directory(folder / "assets", ec);
}

}  // namespace

std::filesystem::path ShippedFilesFolderFor(const std::filesystem::path& binary) {
  const std::filesystem::path binaryFolder = binary.parent_path();
  if (const auto installed = binaryFolder.parent_path() / "share" / "orvanta";
      HoldsShippedFiles(installed))
    return installed;
  for (std::filesystem::path folder = binaryFolder; !folder.empty();
       folder = folder.parent_path()) {
    if (HoldsShippedFiles(folder)) return folder;
    // The root is its own parent, so without this the loop would not end.
    if (folder == folder.root_path()) break;
  }
  return {};
}

std::filesystem::path ShippedFilesFolder() {
  std::error_code ec;
  // Linux's link to the running binary; if it cannot be read, the current folder is used.
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    if (std::filesystem::path found = ShippedFilesFolderFor(binary); !found.empty()) return found;
  return std::filesystem::current_path(ec);
}

}  // namespace app
