/*
 * Poses as a microphone by subscribing to the listener's mixed event. The subscription id doubles
 * as the recording state, with zero for idle.
 */
#include "capture/listener_microphone.h"

#include <chrono>

#include "platform/log.h"

bool ListenerMicrophone::StartRecording(int sampleRate, int channelCount,
                                        platform::SampleBufferCallback processor) {
  if (!listener_ || subscription_ != 0) return false;
  subscription_ = listener_->mixed.Add([=](std::span<const float> samples, int channels, int rate) {
    // Nothing is resampled: a block in another format is dropped with a warning.
    if (channels != channelCount || rate != sampleRate) {
      platform::Log::Warning("The in-game sound is mixed at " + std::to_string(rate) + " Hz with " +
                             std::to_string(channels) + " channels, not as the recording asked");
      return;
    }
    // Stamped on delivery from a clock that never runs backwards.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    processor(samples, rate, channels,
              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  });
  return true;
}

// Harmless when idle, which the destructor relies on.
void ListenerMicrophone::StopRecording() {
  if (subscription_ != 0 && listener_) listener_->mixed.Remove(subscription_);
  subscription_ = 0;
}
