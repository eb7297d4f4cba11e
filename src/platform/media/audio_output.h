#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The sound device: the engine pushes the listener's mix to it frame by frame.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Interleaved samples (-1..1) of sampleRate() and channels(), queued behind what was written
  // before. A device that falls far behind drops the oldest sound rather than lag.
  virtual void Write(std::span<const float> samples) = 0;
  // Sample frames accepted so far: the output's own clock.
  virtual std::uint64_t framesWritten() const = 0;
};

}  // namespace platform
