/*
 * Delivers test-supplied samples to the recording callback from inside Push, on the calling
 * thread. A stored callback is what marks the microphone as recording.
 */
#pragma once

#include <span>
#include <string>

#include "platform/capture/microphone.h"

namespace platform {

// A microphone whose sound the test hands over, buffer by buffer, with Push.
class PushedMicrophone : public MicrophoneDevice {
 public:
  explicit PushedMicrophone(std::string name = "pushed", bool canStart = true)
      : name_(std::move(name)), canStart_(canStart) {}

  std::string name() const override { return name_; }
  bool StartRecording(int sampleRate, int channelCount, SampleBufferCallback processor) override {
    // A refused start changes nothing: the counter, format and any earlier callback stay as they
    // were.
    if (!canStart_) return false;
    sampleRate_ = sampleRate;
    channels_ = channelCount;
    processor_ = std::move(processor);
    ++starts;
    return true;
  }
  void StopRecording() override {
    processor_ = nullptr;
    // Stops are counted even when nothing was recording.
    ++stops;
  }
  bool isRecording() const override { return processor_ != nullptr; }

  void Push(std::span<const float> samples, std::int64_t timestampNs = 0) {
    // Samples pushed outside a recording are dropped; otherwise they carry the format given to the
    // last successful start.
    if (processor_) processor_(samples, sampleRate_, channels_, timestampNs);
  }

  int starts = 0;
  int stops = 0;
  int sampleRate_ = 0;
  int channels_ = 0;

 private:
  std::string name_;
  bool canStart_;
  SampleBufferCallback processor_;
};

}  // namespace platform
