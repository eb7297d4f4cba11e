#pragma once

#include <atomic>

#include "backends/backend_only.h"
#include "platform/media/audio_output.h"

namespace platform {

// A device that hears nothing: headless runs and `--mute`. It takes every sample, so the
// engine's mixing and the sound's time go on exactly as with a device.
class NullAudioOutput : public AudioOutput {
 public:
  explicit NullAudioOutput(int sampleRate = 48'000, int channels = 2)
      : sampleRate_(sampleRate), channels_(channels) {}
  int sampleRate() const override { return sampleRate_; }
  int channels() const override { return channels_; }
  void Write(std::span<const float> samples) override {
    written_ += samples.size() / static_cast<std::size_t>(channels_);
  }
  std::uint64_t framesWritten() const override { return written_; }

 private:
  int sampleRate_;
  int channels_;
  std::atomic<std::uint64_t> written_ = 0;
};

}  // namespace platform
