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

// The gallery as a folder: announced files are listed, one path a line, in its "gallery.txt";
// opening it opens the folder with the system handler.
class FolderGallery : public Gallery {
 public:
  FolderGallery(std::filesystem::path folder, UrlOpener& opener)
      : folder_(std::move(folder)), opener_(opener) {}

  // The user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures) + "/Orvanta".
  static std::filesystem::path DefaultFolder();

  std::filesystem::path Folder() const override { return folder_; }
  bool Announce(const std::filesystem::path& file) override;
  bool Open() override;

 private:
  std::filesystem::path folder_;
  UrlOpener& opener_;
};

}  // namespace platform
