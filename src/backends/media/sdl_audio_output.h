#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "backends/backend_only.h"
#include "platform/media/audio_output.h"
#include "platform/result.h"

namespace platform {

// The machine's sound device through SDL2's audio queue.
class SdlAudioOutput : public AudioOutput {
 public:
  // Fails when SDL has no audio device (a headless machine); the caller then uses a null output.
  static Result<std::unique_ptr<SdlAudioOutput>> Open(int sampleRate = 48'000, int channels = 2);
  ~SdlAudioOutput() override;

  int sampleRate() const override { return sampleRate_; }
  int channels() const override { return channels_; }
  void Write(std::span<const float> samples) override;
  std::uint64_t framesWritten() const override { return written_; }

 private:
  SdlAudioOutput(std::uint32_t device, int sampleRate, int channels)
      : device_(device), sampleRate_(sampleRate), channels_(channels) {}

  std::uint32_t device_;
  int sampleRate_;
  int channels_;
  std::atomic<std::uint64_t> written_ = 0;
};

}  // namespace platform
