/*
 * Each poll phase takes at most one camera frame, submits it to the attached trackers, polls them
 * for finished reports, picks the picture to show and raises the result to listeners. Frames
 * travel as shared pointers, so one stays alive while a tracker or listener still holds it. The
 * shown picture and its lag counter carry over between phases, because a report may concern a
 * frame submitted several phases earlier.
 */
#include "tracking/ar_engine/ar_engine.h"

#include <algorithm>

#include "platform/log.h"

namespace tracking {

ArEngine::ArEngine(engine::Engine& engine)
    : engine_(engine), library_(engine.services().tracking), camera_(engine.services().camera) {}

void ArEngine::SetCamera(platform::CameraDevice* camera) {
  camera_ = camera;
  // Frame indices are the source's own: the next source's pictures are not older than the last.
  shown_ = nullptr;
}

void ArEngine::Attach(platform::Tracker& tracker) {
  if (std::find(trackers_.begin(), trackers_.end(), &tracker) == trackers_.end())
    trackers_.push_back(&tracker);
}

void ArEngine::Detach(platform::Tracker& tracker) { std::erase(trackers_, &tracker); }

std::shared_ptr<const platform::CameraFrame> ArEngine::NextFrame() {
  if (camera_) return camera_->IsOpen() ? camera_->TakeFrame(engine_.time().time()) : nullptr;
  auto frame = std::make_shared<platform::CameraFrame>();
  frame->index = timeOnlyFrames_++;
  frame->timestamp = engine_.time().time();
  return frame;
}

void ArEngine::OnFramePhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::Poll) return;
  ArFrame frame;
  if (!paused_) {
    frame.input = NextFrame();
    if (frame.input) {
      current_ = frame.input;
      // The loop walks a copy, so an Attach or Detach made from inside the call cannot invalidate
      // its iterators.
      for (platform::Tracker* tracker : std::vector(trackers_)) tracker->SubmitFrame(frame.input);
    }
  }
  // Trackers are polled while paused too: load callbacks and the losses of a stop still arrive.
  for (platform::Tracker* tracker : std::vector(trackers_))
    if (auto result = tracker->Poll()) frame.results.push_back({tracker, std::move(*result)});
  if (!frame.input && frame.results.empty()) return;
  ChooseShown(frame);
  frame.shown = shown_;
  if (camera_) {
    frame.camera = camera_->Intrinsics();
    frame.mirrored = camera_->Facing() == platform::CameraFacing::Front;
  } else if (current_) {
    frame.camera = current_->intrinsics;
  }
  frameUpdated.Raise(frame);
}

void ArEngine::SwitchToOtherCamera() {
  if (!otherCameraSwitch) {
    platform::Log::Warning("Camera switch: there is no other camera to switch to");
    return;
  }
  const std::string error = otherCameraSwitch();
  if (!error.empty()) platform::Log::Warning("Camera switch: " + error);
}

void ArEngine::ChooseShown(const ArFrame& frame) {
  const bool picture = frame.input && frame.input->HasPixels();
  if (picture) ++inputsSinceShown_;
  for (const ArTrackerReport& report : frame.results)
    if (const auto& reported = report.result.frame; reported && reported->HasPixels()) {
      // A late report on a frame older than the one shown would step the picture back.
      if (shown_ && reported->index < shown_->index) continue;
      // An equal index passes too, and the first acceptable report in attach order wins.
      shown_ = reported;
      inputsSinceShown_ = 0;
      return;
    }
  if (!picture) return;
  const bool waiting = std::any_of(trackers_.begin(), trackers_.end(),
                                   [](const platform::Tracker* t) { return t->IsRunning(); });
  // With a lag limit of 3 and a report shown for frame 10, frames 11 to 13 raise the counter to 3
  // and frame 10 stays; frame 14 makes it 4 and is shown directly. The counter is not reset here,
  // so later pictures also go straight through until a report is accepted again.
  if (!shown_ || !waiting || inputsSinceShown_ > kMaxShownLag) shown_ = frame.input;
}

}  // namespace tracking
