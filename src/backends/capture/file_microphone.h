#pragma once

#include <atomic>
#include <thread>

#include "backends/backend_only.h"
#include "platform/capture/microphone.h"
#include "platform/media/audio_decoder.h"

namespace platform {

// A microphone that hears a sound file, for runs without a real one: once started it delivers
// the file's sound in 10 ms buffers, paced by the clock, converted to the asked rate and channel
// count, and then silence until stopped.
class FileMicrophone : public MicrophoneDevice {
 public:
  FileMicrophone(std::string name, DecodedAudio sound)
      : name_(std::move(name)), sound_(std::move(sound)) {}
  ~FileMicrophone() override { StopRecording(); }

  std::string name() const override { return name_; }
  bool StartRecording(int sampleRate, int channelCount, SampleBufferCallback processor) override;
  void StopRecording() override;
  bool isRecording() const override { return running_; }

 private:
  // Frame `frame` of the file at `sampleRate`, channel `channel` of `channelCount` (linear
  // interpolation between the file's frames; silence past its end).
  float SampleAt(std::int64_t frame, int sampleRate, int channel, int channelCount) const;

  std::string name_;
  DecodedAudio sound_;
  std::atomic<bool> running_ = false;
  std::thread thread_;
};

}  // namespace platform
