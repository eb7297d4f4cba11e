#pragma once

#include <string>

#include "capture/screenshot_manager.h"
#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/ui/raw_image.h"

// Takes a photo through the screenshot kit on its object and shows it in the preview panel; the
// photo is then saved (announced to the gallery where the kit wrote it) or deleted.
class CapturePhotoWithPreview : public engine::Component {
 public:
  engine::Ref<engine::RawImage> previewPanel;
  engine::SceneEvent OnCaptureEnd;

  // With `save`, captures and writes the file; without, captures into the kit's texture only.
  void CaptureWithPreview(bool save);
  void DeletePhoto();
  // False (logged) when the photo was never written, as when its folder cannot be made; a
  // failed gallery announcement still counts as saved.
  bool SavePhoto();
  const std::string& FileLocation() const { return photoPath; }

  void OnCaptureEndDelegate();
  void OnCaptureEndDelegatePreview();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowCapture();

  engine::Ref<ScreenshotManager> screenshotManager;
  std::string photoPath;
  bool photoSaved = false;
};
