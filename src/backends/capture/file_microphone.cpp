/*
 * Plays a loaded sound as if it were a live microphone, delivering it in pieces at the pace of the
 * steady clock. StartRecording runs a thread that fills each piece through SampleAt, which
 * converts rate and channels, and passes it to the callback; StopRecording ends the thread and
 * waits for it.
 */
#include "backends/capture/file_microphone.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/log.h"

namespace platform {
namespace {

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Interpolates between the two nearest file frames. With a 24000 Hz file heard at 48000 Hz, frame
// 3 is position 1.5, the mean of file frames 1 and 2. Past the end of the file it gives silence,
// without looping.
float FileMicrophone::SampleAt(std::int64_t frame, int sampleRate, int channel,
                               int channelCount) const {
  if (sound_.channels <= 0 || sound_.sampleRate <= 0) return 0;
  const double position = static_cast<double>(frame) * sound_.sampleRate / sampleRate;
  const auto before = static_cast<std::int64_t>(std::floor(position));
  const std::int64_t frames = static_cast<std::int64_t>(sound_.samples.size()) / sound_.channels;
  // A mono file fills every channel; a stereo file heard in mono is mixed down.
  auto read = [&](std::int64_t f) -> float {
    if (f < 0 || f >= frames) return 0;
    const float* at = &sound_.samples[static_cast<std::size_t>(f * sound_.channels)];
    if (channelCount == 1 && sound_.channels > 1) {
      float sum = 0;
      for (int c = 0; c < sound_.channels; ++c) sum += at[c];
      return sum / static_cast<float>(sound_.channels);
    }
    return at[std::min(channel, sound_.channels - 1)];
  };
  const auto weight = static_cast<float>(position - static_cast<double>(before));
  return read(before) * (1 - weight) + read(before + 1) * weight;
}

bool FileMicrophone::StartRecording(int sampleRate, int channelCount,
                                    SampleBufferCallback processor) {
  if (running_) return false;
  if (sampleRate <= 0 || channelCount <= 0) {
    Log::Error("The microphone " + name_ + " cannot record at " + std::to_string(sampleRate) +
               " Hz with " + std::to_string(channelCount) + " channels");
    return false;
  }
  running_ = true;
  thread_ = std::thread([this, sampleRate, channelCount, processor = std::move(processor)] {
    // About 10 ms of sound, 441 frames at 44100 Hz; rates below 100 Hz would give zero, hence the
    // minimum of one.
    const int piece = std::max(1, sampleRate / 100);
    const std::int64_t start = SteadyNanoseconds();
    std::vector<float> buffer(static_cast<std::size_t>(piece * channelCount));
    for (std::int64_t frame = 0; running_; frame += piece) {
      // Computed from the start, not from the last piece, so delays don't add up. After a late
      // piece the sleep time is negative and returns at once until the thread has caught up.
      const std::int64_t due = start + frame * 1'000'000'000LL / sampleRate;
      std::this_thread::sleep_for(std::chrono::nanoseconds(due - SteadyNanoseconds()));
      for (int i = 0; i < piece; ++i)
        for (int c = 0; c < channelCount; ++c)
          buffer[static_cast<std::size_t>(i * channelCount + c)] =
              SampleAt(frame + i, sampleRate, c, channelCount);
      if (processor) processor(buffer, sampleRate, channelCount, due);
    }
  });
  return true;
}

// Must not be called from the callback, which runs on the thread joined here. The join also makes
// a new StartRecording possible, as a thread object still joinable can't be assigned to.
void FileMicrophone::StopRecording() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform
