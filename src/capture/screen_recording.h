#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "engine/audio/audio_listener.h"
#include "engine/core/object.h"
#include "engine/render/frame_capture.h"
#include "platform/capture/mp4_recorder.h"

namespace engine {
class Engine;
}

// One recording of the screen as the engine draws it: every captured frame is read back at the
// frame's end and committed to the recorder, stamped with the recording's real-time clock (the
// engine's real time since the recording began), and so is the sound committed to it, from the
// listener's mix or from a microphone's thread. Sound is laid end to end as it comes, so that a
// buffer handed over a little late (a thread woken late) is neither cut nor padded with silence;
// only sound that drifts more than kSoundDriftNs from the clock is placed at the clock again.
// Nothing here waits for the encoder.
class ScreenRecording {
 public:
  static constexpr std::int64_t kSoundDriftNs = 200'000'000;

  ScreenRecording(engine::Engine& engine, std::unique_ptr<platform::Mp4Recorder> recorder,
                  engine::CaptureSource source);
  ~ScreenRecording() { Finish(); }
  ScreenRecording(const ScreenRecording&) = delete;
  ScreenRecording& operator=(const ScreenRecording&) = delete;

  // Asks for this frame's picture; once a frame, on the frame loop. Nothing when nothing draws.
  void CaptureFrame();
  // The listener's mix becomes the recording's sound until detached or finished.
  void AttachListener(engine::AudioListener& listener);
  void DetachListener();
  // From any thread, until Finish (a microphone is stopped before).
  void CommitSamples(std::span<const float> samples);
  // Nanoseconds since the recording began.
  std::int64_t Now() const;
  // Waits for the frames still being read back, then finishes the file (the recorder reports it
  // through its completion). Later frames and samples are ignored.
  void Finish();

  const platform::Mp4RecorderSettings& settings() const { return settings_; }

 private:
  engine::Engine& engine_;
  // The read-backs in flight hold it weakly: one that arrives after the end commits nothing.
  std::shared_ptr<platform::Mp4Recorder> recorder_;
  platform::Mp4RecorderSettings settings_;
  engine::CaptureSource source_;
  double startedAt_;
  engine::Ref<engine::AudioListener> listener_;
  engine::Event<std::span<const float>, int, int>::ListenerId listening_ = 0;
  // Where the next sound goes: frames laid since the sound was last placed at the clock.
  std::mutex soundMutex_;
  std::int64_t soundPlacedAt_ = -1;
  std::int64_t soundFrames_ = 0;
};
