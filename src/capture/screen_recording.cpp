/*
 * Feeds one MP4 recorder with pictures and sound that share a single clock, Now. CaptureFrame and
 * CommitSamples stamp what they hand over, and both do nothing once recorder_ is empty. Finish
 * empties it, so a second Finish, such as the destructor's, returns at once.
 */
#include "capture/screen_recording.h"

#include <cstdlib>

#include "engine/engine.h"
#include "engine/render/render_system.h"

// The recorder must not be null. Its settings are read through the member because the parameter
// has been moved from, which relies on recorder_ being declared before settings_.
ScreenRecording::ScreenRecording(engine::Engine& engine,
                                 std::unique_ptr<platform::Mp4Recorder> recorder,
                                 engine::CaptureSource source)
    : engine_(engine),
      recorder_(std::move(recorder)),
      settings_(recorder_->settings()),
      source_(source),
      startedAt_(engine.time().realtimeSinceStartup()) {}

std::int64_t ScreenRecording::Now() const {
  return static_cast<std::int64_t>((engine_.time().realtimeSinceStartup() - startedAt_) * 1e9);
}

void ScreenRecording::CaptureFrame() {
  if (!recorder_) return;
  auto& renderer = engine_.system<engine::RenderSystem>();
  if (!renderer.drawing()) return;
  // Stamped when the picture is asked for, since the read-back delivers it later.
  const std::int64_t stamp = Now();
  std::weak_ptr<platform::Mp4Recorder> target = recorder_;
  renderer.CaptureScreen(source_, [target, stamp](const engine::CapturedFrame& frame) {
    const auto recorder = target.lock();
    if (!recorder) return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
    recorder->CommitFrame({{bytes, frame.pixels.size() * sizeof(engine::Color32)},
                           frame.width,
                           frame.height,
                           /*bottomRowFirst=*/true},
                          stamp);
  });
}

void ScreenRecording::AttachListener(engine::AudioListener& listener) {
  DetachListener();
  listener_ = engine::Ref<engine::AudioListener>(&listener);
  listening_ = listener.mixed.Add(
      [this](std::span<const float> samples, int, int) { CommitSamples(samples); });
}

void ScreenRecording::DetachListener() {
  if (listener_ && listening_ != 0) listener_->mixed.Remove(listening_);
  listening_ = 0;
  listener_ = {};
}

void ScreenRecording::CommitSamples(std::span<const float> samples) {
  if (!recorder_ || settings_.sampleRate <= 0 || settings_.channelCount <= 0) return;
  std::lock_guard lock(soundMutex_);
  const std::int64_t now = Now();
  // The next sound goes where the last one ended: 24000 frames at 48000 Hz after a placement at
  // 1.0 s give 1.5 s. If the clock then reads 1.6 s, the buffer still goes to 1.5 s; at 1.75 s the
  // gap passes the limit and counting restarts from there. The first buffer, with soundPlacedAt_
  // at -1, starts at the clock.
  std::int64_t stamp = soundPlacedAt_ + soundFrames_ * 1'000'000'000LL / settings_.sampleRate;
  if (soundPlacedAt_ < 0 || std::llabs(now - stamp) > kSoundDriftNs) {
    soundPlacedAt_ = stamp = now;
    soundFrames_ = 0;
  }
  recorder_->CommitSamples(samples, stamp);
  soundFrames_ += static_cast<std::int64_t>(samples.size()) / settings_.channelCount;
}

void ScreenRecording::Finish() {
  if (!recorder_) return;
  DetachListener();
  // Frames still being read back belong to this recording.
  engine_.system<engine::RenderSystem>().FinishCaptures();
  // recorder_ is kept until here because pending read-backs hold it weakly; released earlier,
  // their frames would be dropped.
  const auto recorder = std::move(recorder_);
  recorder->HoldLastFrameUntil(Now());
  recorder->Dispose();
}
