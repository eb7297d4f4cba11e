#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/engine.h"
#include "platform/capture/mp4_recorder.h"

namespace app {

// `orvanta run --record FILE`: every drawn frame of the run, interface included, and the sound
// the audio listener mixes, encoded into one MP4 through the platform's recorder. Frames are
// read back asynchronously and handed to the recorder's own thread, so the frame loop never
// waits for the encoder. A frame and the sound mixed in it share a time stamp: the start of the
// frame's interval on the recording's clock, which is frame time in headless runs (so a run
// gives the same file however fast the machine is) and the application's real-time clock in a
// window. The file appears under its name only once it is finished.
class RunRecording {
 public:
  enum class Clock { FrameTime, RealTime };

  RunRecording(engine::Engine& engine, platform::Mp4RecorderFactory& recorders,
               std::filesystem::path file, Clock clock, int frameRate);
  ~RunRecording();
  RunRecording(const RunRecording&) = delete;
  RunRecording& operator=(const RunRecording&) = delete;

  // Empty when the recording runs; otherwise why it could not start.
  const std::string& error() const { return error_; }

  // Asks for the frame about to run and follows the scene's audio listener.
  void BeforeFrame();
  // Finishes the file; empty, or what failed.
  std::string Finish();

  // Seconds of the run the file holds, and its frames.
  double recordedSeconds() const { return recordedSeconds_; }
  long long recordedFrames() const { return frames_; }

 private:
  double ClockSeconds() const;
  void FollowListener();
  void OnMixed(std::span<const float> samples, int channels, int sampleRate);

  engine::Engine& engine_;
  std::filesystem::path file_;
  Clock clock_;
  platform::Mp4RecorderSettings settings_;
  std::unique_ptr<platform::Mp4Recorder> recorder_;
  std::string error_;
  double origin_ = -1;  // the clock's reading at the first frame; negative: none yet
  double stamp_ = 0;    // the current frame's, in seconds
  long long frames_ = 0;
  double recordedSeconds_ = 0;
  bool soundMismatchReported_ = false;
  engine::Ref<engine::AudioListener> listener_;
  engine::Event<std::span<const float>, int, int>::ListenerId subscription_ = 0;
};

}  // namespace app
