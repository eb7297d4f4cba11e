#pragma once

#include <filesystem>

#include "backends/backend_only.h"
#include "platform/capture/share_service.h"
#include "platform/codec/image_codec.h"
#include "platform/url/url_opener.h"

namespace platform {

// Sharing on a desktop: each file opens with the system handler; pictures given as pixels are
// written as PNG files into `folder` first and open the same way.
class DesktopShareService : public ShareService {
 public:
  DesktopShareService(UrlOpener& opener, const ImageCodec& codec, std::filesystem::path folder)
      : opener_(opener), codec_(codec), folder_(std::move(folder)) {}

  void Share(const ShareRequest& request, std::function<void()> onFinished) override;

 private:
  UrlOpener& opener_;
  const ImageCodec& codec_;
  std::filesystem::path folder_;
  int written_ = 0;
};

// The gallery as folders, one for photos and one for recordings (or one for both): announced
// files are listed, one path a line, in the "gallery.txt" of the folder they lie in; opening the
// gallery opens the photos' folder with the system handler.
class FolderGallery : public Gallery {
 public:
  FolderGallery(std::filesystem::path folder, UrlOpener& opener)
      : FolderGallery(folder, folder, opener) {}
  FolderGallery(std::filesystem::path pictures, std::filesystem::path videos, UrlOpener& opener)
      : pictures_(std::move(pictures)), videos_(std::move(videos)), opener_(opener) {}

  std::filesystem::path Folder() const override { return pictures_; }
  std::filesystem::path VideosFolder() const override { return videos_; }
  bool Announce(const std::filesystem::path& file) override;
  bool Open() override;

 private:
  std::filesystem::path pictures_;
  std::filesystem::path videos_;
  UrlOpener& opener_;
};

}  // namespace platform
