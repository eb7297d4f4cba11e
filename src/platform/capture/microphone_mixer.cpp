/*
 * Queues the samples of two sources separately and passes on their sum once both queues hold
 * matching audio. Receive runs on the sources' threads and does the mixing; the start and stop
 * methods only reset the state and drive the sources. One mutex guards the queues, the counters
 * and the recording flag. It is never held while a source is started or stopped, since a delivery
 * may be waiting for it at that moment.
 */
#include "platform/capture/microphone_mixer.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace platform {

MicrophoneMixer::MicrophoneMixer(std::shared_ptr<MicrophoneDevice> first,
                                 std::shared_ptr<MicrophoneDevice> second)
    : sources_{std::move(first), std::move(second)} {}

// The sources' callbacks hold a bare pointer to this mixer, so they must be stopped before its
// members go.
MicrophoneMixer::~MicrophoneMixer() { StopRecording(); }

std::string MicrophoneMixer::name() const {
  auto nameOf = [](const auto& source) { return source ? source->name() : std::string("nothing"); };
  return nameOf(sources_[0]) + " + " + nameOf(sources_[1]);
}

bool MicrophoneMixer::StartRecording(int sampleRate, int channelCount,
                                     SampleBufferCallback processor) {
  if (isRecording()) return false;
  {
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
    channels_ = channelCount;
    processor_ = std::move(processor);
    pending_[0].clear();
    pending_[1].clear();
    firstStamp_ = -1;
    delivered_ = 0;
    // Set before the sources start, because Receive drops whatever arrives while this is false.
    recording_ = true;
  }
  bool started = true;
  for (int i = 0; i < 2; ++i) {
    if (!sources_[i]) {
      Log::Error("The sound mixer has no source " + std::to_string(i + 1));
      started = false;
      break;
    }
    started =
        sources_[i]->StartRecording(sampleRate, channelCount,
                                    [this, i](std::span<const float> samples, int, int,
                                              std::int64_t stamp) { Receive(i, samples, stamp); });
    if (!started) break;
  }
  // Undoes a partial start: if the second source fails, the first is already running and has to be
  // stopped.
  if (!started) StopRecording();
  return started;
}

void MicrophoneMixer::StopRecording() {
  for (auto& source : sources_)
    if (source && source->isRecording()) source->StopRecording();
  std::lock_guard lock(mutex_);
  recording_ = false;
}

bool MicrophoneMixer::isRecording() const {
  std::lock_guard lock(mutex_);
  return recording_;
}

void MicrophoneMixer::Receive(int which, std::span<const float> samples, std::int64_t timestampNs) {
  // The processor is called under the lock too, so the mix reaches it in order even though
  // the two sources deliver from threads of their own.
  std::lock_guard lock(mutex_);
  if (!recording_) return;
  {
    // Whichever source delivers first sets the start time of the mix; -1 means that none has yet.
    if (firstStamp_ < 0) firstStamp_ = timestampNs;
    pending_[which].insert(pending_[which].end(), samples.begin(), samples.end());
    const std::size_t ready = std::min(pending_[0].size(), pending_[1].size());
    // Cuts the amount down to whole frames. With 2 channels and 5 samples ready, 4 are mixed and
    // the fifth waits for the next delivery.
    const std::size_t whole = ready - ready % static_cast<std::size_t>(channels_);
    if (whole == 0) return;
    std::vector<float> mixed(whole);
    // Loud passages can exceed the range when added: 0.75 + 0.5 gives 1.25, which is clipped to 1.
    for (std::size_t i = 0; i < whole; ++i)
      mixed[i] = std::clamp(pending_[0][i] + pending_[1][i], -1.0f, 1.0f);
    pending_[0].erase(pending_[0].begin(),
                      pending_[0].begin() + static_cast<std::ptrdiff_t>(whole));
    pending_[1].erase(pending_[1].begin(),
                      pending_[1].begin() + static_cast<std::ptrdiff_t>(whole));
    // Computed from the total of frames delivered, so rounding does not build up from buffer to
    // buffer. At 48000 Hz, 480 delivered frames put the next buffer 10,000,000 ns after the first
    // stamp.
    const std::int64_t stamp = firstStamp_ + delivered_ * 1'000'000'000LL / sampleRate_;
    delivered_ += static_cast<std::int64_t>(whole) / channels_;
    // The mutex is not recursive, so the processor must not call back into this mixer.
    if (processor_) processor_(mixed, sampleRate_, channels_, stamp);
  }
}

}  // namespace platform
