#pragma once

#include <string>

#include "capture/screenshot_manager.h"
#include "engine/core/component.h"

// The gallery button: shows the device's gallery of photos and recordings.
class OpenNativeGallery : public engine::Component {
 public:
  void OpenGallery();
  void OpenTheAndroidGallery();
  // Takes the scene's screenshot kit's export folder (made when missing) as `folderPath`.
  void GetPath();

  const std::string& folder() const { return folderPath; }

 private:
  engine::Ref<ScreenshotManager> screenshotManager;
  std::string folderPath;
};
