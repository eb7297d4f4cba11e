#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/codec/image.h"

namespace platform {

// What one share hands to the system: pictures given as pixels, and files by path.
struct ShareRequest {
  std::string subject;
  std::vector<Image> images;
  std::vector<std::filesystem::path> files;
};

// The system's share dialog. `onFinished` runs once sharing is over (whether or not anything
// could be handed over: failures are logged).
class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual void Share(const ShareRequest& request, std::function<void()> onFinished) = 0;
};

// Where photos and recordings are kept for the user, and the list of files announced to it.
class Gallery {
 public:
  virtual ~Gallery() = default;
  // Where photos are saved.
  virtual std::filesystem::path Folder() const = 0;
  // Where recordings are saved; the photos' folder unless the platform keeps videos apart.
  virtual std::filesystem::path VideosFolder() const { return Folder(); }
  // Tells the gallery a file is there; false (logged) when that fails.
  virtual bool Announce(const std::filesystem::path& file) = 0;
  // Shows the gallery to the user.
  virtual bool Open() = 0;
};

}  // namespace platform
