#pragma once

#include "capture/capture_photo_with_preview.h"
#include "capture/video_manager.h"
#include "engine/core/component.h"
#include "engine/events/scene_event.h"

// The after-capture panel's actions: save, share or discard the last photo (IsPhoto) or the last
// recording, then tell the scene (doAfterPreview closes the panel; sharing leaves it open). A
// save that fails raises DoAfterSaveFailed alone: the panel stays open with its capture.
class MediaManager : public engine::Component {
 public:
  MediaManager() : Component(false) {}

  bool IsPhoto() const { return _isPhoto; }
  void SetIsPhoto(bool value) { _isPhoto = value; }

  engine::SceneEvent doAfterPreview;
  engine::SceneEvent DoAfterSaved;
  engine::SceneEvent DoAfterSaveFailed;
  engine::SceneEvent DoAfterShared;
  engine::SceneEvent DoAfterDiscarded;

  void SaveCapture();
  void ShareCapture();
  void DeleteCapture();
  // The share's completion.
  void DoAfterShare();

 protected:
  void Start() override;

 private:
  bool _isPhoto = false;
  engine::Ref<CapturePhotoWithPreview> photoWithPreview;
  engine::Ref<VideoManager> videoManager;
};
