#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/capture/microphone.h"

namespace platform {

// Two sources heard as one: each is started at the mixer's rate and channel count, and the
// mixer delivers the sum of what both have delivered, as soon as both have (clipped to -1..1).
// A source that delivers nothing holds the mix back, as a mixer of two live inputs does.
class MicrophoneMixer : public MicrophoneDevice {
 public:
  MicrophoneMixer(std::shared_ptr<MicrophoneDevice> first,
                  std::shared_ptr<MicrophoneDevice> second);
  ~MicrophoneMixer() override;

  std::string name() const override;
  bool StartRecording(int sampleRate, int channelCount, SampleBufferCallback processor) override;
  void StopRecording() override;
  bool isRecording() const override;

 private:
  void Receive(int which, std::span<const float> samples, std::int64_t timestampNs);

  std::shared_ptr<MicrophoneDevice> sources_[2];
  mutable std::mutex mutex_;
  std::deque<float> pending_[2];
  std::int64_t firstStamp_ = -1;
  std::int64_t delivered_ = 0;  // frames
  int sampleRate_ = 0;
  int channels_ = 0;
  SampleBufferCallback processor_;
  bool recording_ = false;
};

}  // namespace platform
