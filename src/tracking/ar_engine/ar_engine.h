#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/events/event.h"
#include "platform/tracking/camera_device.h"
#include "platform/tracking/tracker.h"
#include "platform/tracking/tracking_library.h"
#include "tracking/ar_engine/ar_frame.h"

namespace tracking {

// The frame pipeline between the camera and the trackers, run in the engine's poll phase on the
// main thread: it takes the newest camera frame, hands it to every attached tracker, collects
// what the trackers finished and raises `frameUpdated`. Nothing in it waits for a tracker: a
// tracker's report on a camera frame arrives in a later engine frame when the work takes longer.
//
// Without a camera every engine frame gets a frame that carries only its index and time, so a
// scripted tracker still advances.
class ArEngine : public engine::EngineSystem {
 public:
  explicit ArEngine(engine::Engine& engine);

  platform::TrackingLibrary* library() const { return library_; }
  platform::CameraDevice* camera() const { return camera_; }
  // The camera frames come from from now on (null: none, frames that carry only time). The
  // caller keeps the device alive while it is set, and opens and closes it; trackers keep their
  // targets and see the new camera's frames from the next engine frame.
  void SetCamera(platform::CameraDevice* camera);

  // Switches to the device's other camera (a phone's front or back one): through the hook the
  // run sets, which names where it switched to or why it could not. Without a hook the log says
  // that there is no other camera.
  std::function<std::string()> otherCameraSwitch;
  void SwitchToOtherCamera();

  // While paused no frame is taken from the camera or handed to a tracker; trackers keep their
  // targets and state.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool paused() const { return paused_; }

  // An attached tracker gets every camera frame and is polled each engine frame; attaching twice
  // is attaching once. Detach before destroying the tracker.
  void Attach(platform::Tracker& tracker);
  void Detach(platform::Tracker& tracker);

  // The newest camera frame handed on (null before the first).
  const std::shared_ptr<const platform::CameraFrame>& currentFrame() const { return current_; }
  // The camera frame drawn behind the content (see ArFrame::shown; null before the first).
  const std::shared_ptr<const platform::CameraFrame>& shownFrame() const { return shown_; }

  // Camera frames the shown picture may trail the newest one by while waiting for a report on it;
  // a tracker further behind (stalled, or far too slow) no longer holds the picture back.
  static constexpr long long kMaxShownLag = 3;

  // Raised in every poll phase in which a camera frame was handed on or a tracker reported.
  engine::Event<const ArFrame&> frameUpdated;

  void OnFramePhase(engine::FramePhase phase) override;

 private:
  std::shared_ptr<const platform::CameraFrame> NextFrame();
  void ChooseShown(const ArFrame& frame);

  engine::Engine& engine_;
  platform::TrackingLibrary* library_;
  platform::CameraDevice* camera_;
  bool paused_ = false;
  std::vector<platform::Tracker*> trackers_;
  std::shared_ptr<const platform::CameraFrame> current_;
  std::shared_ptr<const platform::CameraFrame> shown_;
  long long inputsSinceShown_ = 0;  // camera frames handed on since shown_ was a report's
  long long timeOnlyFrames_ = 0;
};

}  // namespace tracking
