#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Receives captured sound: interleaved samples in -1..1, their rate and channel count, and the
// time stamp (nanoseconds on a steady clock) of the first sample. Called off the frame loop, on
// the device's own thread.
using SampleBufferCallback = std::function<void(std::span<const float> samples, int sampleRate,
                                                int channelCount, std::int64_t timestampNs)>;

// A source of captured sound: a microphone, or something that stands in for one.
class MicrophoneDevice {
 public:
  virtual ~MicrophoneDevice() = default;
  virtual std::string name() const = 0;
  // Delivers sound at this rate and channel count until stopped; false (logged) when it cannot.
  virtual bool StartRecording(int sampleRate, int channelCount, SampleBufferCallback processor) = 0;
  // Returns once no more buffers will be delivered.
  virtual void StopRecording() = 0;
  virtual bool isRecording() const = 0;
};

// The devices the platform offers, the default one first.
class MicrophoneLibrary {
 public:
  virtual ~MicrophoneLibrary() = default;
  virtual std::vector<std::shared_ptr<MicrophoneDevice>> Devices() = 0;
};

}  // namespace platform
