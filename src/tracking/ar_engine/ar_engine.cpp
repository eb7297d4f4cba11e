#include "tracking/ar_engine/ar_engine.h"

#include <algorithm>

#include "platform/log.h"

namespace tracking {

ArEngine::ArEngine(engine::Engine& engine)
    : engine_(engine), library_(engine.services().tracking), camera_(engine.services().camera) {}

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
      for (platform::Tracker* tracker : std::vector(trackers_)) tracker->SubmitFrame(frame.input);
    }
  }
  // Trackers are polled while paused too: load callbacks and the losses of a stop still arrive.
  for (platform::Tracker* tracker : std::vector(trackers_))
    if (auto result = tracker->Poll()) frame.results.push_back({tracker, std::move(*result)});
  if (!frame.input && frame.results.empty()) return;
  if (camera_)
    frame.camera = camera_->Intrinsics();
  else if (current_)
    frame.camera = current_->intrinsics;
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

}  // namespace tracking
