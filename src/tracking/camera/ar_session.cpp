/*
 * Connects the AR engine's frames to the scene: enabling subscribes to them, attaches the object
 * trackers and opens the camera, and disabling unsubscribes and closes it. Each raised frame first
 * updates the background texture and then goes to the object trackers. LateUpdate derives the
 * projection from the picture stored by that step, so background and content use the same camera
 * model.
 */
#include "tracking/camera/ar_session.h"

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "platform/log.h"
#include "platform/tracking/camera_device.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/camera/camera_picture.h"
#include "tracking/camera/picture_projection.h"
#include "tracking/object_targets/object_tracker_behaviour.h"

void ARSession::OnEnable() {
  if (!arCamera) arCamera = GetComponent<engine::Camera>();
  auto& ar = engine().system<tracking::ArEngine>();
  // The listener captures this object, so OnDisable must remove it by the stored id.
  frameListener_ = ar.frameUpdated.Add([this](const tracking::ArFrame& frame) {
    ShowPicture(frame);
    for (const auto& objectTracker : objectTrackers_)
      if (objectTracker) objectTracker->UpdateFrame(frame);
  });
  StartObjectTrackers();
  platform::CameraDevice* camera = ar.camera();
  if (!camera) {
    Orvanta::SceneManagement::SceneUtilities::LogDebug(
        "AR session without a camera: the trackers get frames without pictures");
    return;
  }
  if (camera->IsOpen()) return;
  if (std::string error = camera->Open(); !error.empty())
    platform::Log::Error("The AR camera cannot open: " + error);
}

void ARSession::OnDisable() {
  auto& ar = engine().system<tracking::ArEngine>();
  ar.frameUpdated.Remove(frameListener_);
  // The background is cleared only while it is one of this session's two textures; one set by
  // other code stays, along with its projection.
  if (arCamera && (arCamera->backgroundTexture == pictures_[0] ||
                   arCamera->backgroundTexture == pictures_[1])) {
    arCamera->backgroundTexture = nullptr;
    arCamera->ResetProjectionMatrix();
  }
  // Forgetting the frame stops LateUpdate from projecting and lets the same frame be uploaded
  // again after a new enable.
  shownPicture_ = nullptr;
  if (platform::CameraDevice* camera = ar.camera()) camera->Close();
}

void ARSession::StartObjectTrackers() {
  auto& ar = engine().system<tracking::ArEngine>();
  // The list is rebuilt on each enable; Attach ignores a tracker it already holds, so enabling
  // again does not submit frames to it twice.
  objectTrackers_.clear();
  for (ObjectTrackerBehaviour* objectTracker :
       engine().FindObjectsOfType<ObjectTrackerBehaviour>(true)) {
    // A tracker that fails to initialise is left out of both the pipeline and the UpdateFrame
    // calls.
    if (!objectTracker->tracker && !objectTracker->Init()) continue;
    ar.Attach(*objectTracker->Input());
    objectTrackers_.emplace_back(objectTracker);
  }
}

bool ARSession::SetTorch(bool on) {
  platform::CameraDevice* camera = engine().system<tracking::ArEngine>().camera();
  return camera && camera->SetTorch(on);
}

void ARSession::ShowPicture(const tracking::ArFrame& frame) {
  // The report's own picture, not the newest: content placed from a report sits on its picture.
  if (!arCamera || !frame.shown || frame.shown == shownPicture_) return;
  // Frames are compared by pointer, so a phase that brings reports but no new picture costs no
  // upload.
  shownPicture_ = frame.shown;
  shownMirrored_ = frame.mirrored;
  const platform::CameraFrame& input = *frame.shown;
  // Two pictures in turn: the renderer may still be drawing the last one while the next is
  // written, and an upload into a texture being drawn from waits for that drawing.
  next_ = 1 - next_;
  // A change of picture size replaces each texture on its own turn, so the one still on screen is
  // left alone.
  std::shared_ptr<engine::Texture2D>& picture = pictures_[next_];
  if (!picture || picture->width() != input.width || picture->height() != input.height)
    picture = std::make_shared<engine::Texture2D>(input.width, input.height);
  tracking::CopyCameraPicture(input, *picture, frame.mirrored);
  arCamera->backgroundTexture = picture;
}

void ARSession::LateUpdate() {
  if (!arCamera || !shownPicture_ || shownPicture_->intrinsics.fy <= 0) return;
  // A minimised window has no area to project onto.
  if (arCamera->pixelWidth() <= 0 || arCamera->pixelHeight() <= 0) return;
  const platform::CameraIntrinsics& taken = shownPicture_->intrinsics;
  // Set again every frame because the viewport, fit or clip planes can change without a new
  // picture. A mirrored picture needs the mirrored model to keep content aligned with its reversed
  // columns.
  arCamera->SetProjectionMatrix(tracking::PictureProjection(
      shownMirrored_ ? taken.Mirrored() : taken, arCamera->backgroundFit, arCamera->pixelWidth(),
      arCamera->pixelHeight(), arCamera->nearClipPlane, arCamera->farClipPlane));
}

void ARSession::FlipCamera() { engine().system<tracking::ArEngine>().SwitchToOtherCamera(); }
