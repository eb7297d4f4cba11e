#include "capture/open_native_gallery.h"

#include "capture/export_folder.h"
#include "engine/engine.h"
#include "platform/capture/share_service.h"
#include "platform/log.h"

void OpenNativeGallery::OpenGallery() { OpenTheAndroidGallery(); }

// The desktop's counterpart of the gallery intent: the gallery folder opens in the file manager.
void OpenNativeGallery::OpenTheAndroidGallery() {
  platform::Gallery* gallery = engine().services().gallery;
  if (!gallery) {
    platform::Log::Error("OpenNativeGallery: no gallery on this platform");
    return;
  }
  gallery->Open();
}

void OpenNativeGallery::GetPath() {
  screenshotManager = engine().FindObjectOfType<ScreenshotManager>();
  if (!screenshotManager) return;
  folderPath = PrepareExportFolder(*screenshotManager);
}
