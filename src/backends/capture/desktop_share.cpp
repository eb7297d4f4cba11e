/*
 * Stands in for a phone's share sheet and gallery on a desktop: shared items are opened through
 * the opener, and gallery entries become lines in a text file.
 */
#include "backends/capture/desktop_share.h"

#include <fstream>

#include "platform/log.h"
#include "platform/storage/file_system.h"

namespace platform {

// Pictures are first written as PNG files and opened after the request's own files. One that
// cannot be encoded or written is left out, and `onFinished` still runs.
void DesktopShareService::Share(const ShareRequest& request, std::function<void()> onFinished) {
  std::vector<std::filesystem::path> files = request.files;
  for (const Image& image : request.images) {
    auto png = codec_.EncodePng(image);
    if (!png) {
      Log::Error("Cannot share a picture: " + png.Error());
      continue;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    auto file = folder_ / ("Shared_" + std::to_string(++written_) + ".png");
    if (!WriteFileBytes(file, png.Value())) continue;
    files.push_back(file);
  }
  for (const auto& file : files) opener_.OpenFile(file);
  if (onFinished) onFinished();
}

bool FolderGallery::Announce(const std::filesystem::path& file) {
  // Just a file directly inside the videos folder is listed there; others go to the pictures
  // folder's list.
  const std::filesystem::path& folder =
      file.parent_path() == videos_ && videos_ != pictures_ ? videos_ : pictures_;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::ofstream list(folder / "gallery.txt", std::ios::app);
  list << file.string() << '\n';
  // Flushed before the check, since a failed write may not show while the line is still buffered.
  list.flush();
  if (!list) {
    Log::Error("Cannot announce " + file.string() + " to the gallery in " + folder.string());
    return false;
  }
  return true;
}

bool FolderGallery::Open() {
  std::error_code ec;
  std::filesystem::create_directories(pictures_, ec);
  return opener_.OpenFile(pictures_);
}

}  // namespace platform
