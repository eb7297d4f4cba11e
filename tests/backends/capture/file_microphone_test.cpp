/*
 * Plays a generated tone through the file-backed microphone and examines the buffers that its
 * callback receives. The sound is resampled and spread over the channels asked for, paced by the
 * clock, and followed by silence once the file has ended. The other test covers the starts that
 * must be refused.
 */
#include "backends/capture/file_microphone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <numbers>
#include <thread>

#include "support/media_probe.h"

namespace platform {
namespace {

TEST(FileMicrophoneTest, HearsTheFileInRealTimeAtTheAskedRateAndChannels) {
  // 0.2 s of a 440 Hz tone at 8 kHz mono, heard at 16 kHz stereo.
  DecodedAudio tone{.sampleRate = 8000, .channels = 1};
  for (int i = 0; i < 1600; ++i)
    tone.samples.push_back(
        static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 8000.0)));
  FileMicrophone microphone("tone.wav", tone);
  // Buffers arrive while the test thread sleeps, so the vectors shared with the callback need a
  // lock.
  std::mutex mutex;
  std::vector<float> left;
  std::vector<std::int64_t> stamps;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(microphone.StartRecording(
      16000, 2, [&](std::span<const float> s, int rate, int channels, std::int64_t t) {
        std::lock_guard lock(mutex);
        EXPECT_EQ(rate, 16000);
        EXPECT_EQ(channels, 2);
        // Stereo samples are interleaved, so every second value belongs to the left channel.
        for (std::size_t i = 0; i < s.size(); i += 2) left.push_back(s[i]);
        stamps.push_back(t);
      }));
  EXPECT_TRUE(microphone.isRecording());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  microphone.StopRecording();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::lock_guard lock(mutex);
  // Paced by the clock: no more sound than the time that passed (plus one buffer).
  EXPECT_LE(static_cast<double>(left.size()), (elapsed + 0.01) * 16000);
  // The tone's 0.2 s become 3200 samples at 16000 Hz. At least 3400 are needed so that the silent
  // part, taken from 3300 on, is not too short to measure.
  ASSERT_GE(left.size(), 3400u);
  // From 0.05 s to 0.15 s, well inside the tone.
  std::vector<float> heard(left.begin() + 800, left.begin() + 2400);
  EXPECT_NEAR(testing_support::ToneAmplitude(heard, 16000, 440), 0.5, 0.05);
  std::vector<float> after(left.begin() + 3300, left.end());
  EXPECT_LT(testing_support::ToneAmplitude(after, 16000, 440), 0.01);  // silence past the end
  // Stamps advance by exactly 10 ms, one buffer of 160 sample frames, however unevenly the thread
  // wakes.
  for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_EQ(stamps[i] - stamps[i - 1], 10'000'000);
}

TEST(FileMicrophoneTest, RefusesAnImpossibleFormatAndASecondStart) {
  FileMicrophone microphone("none",
                            DecodedAudio{.sampleRate = 8000, .channels = 1, .samples = {0}});
  // A refused start must leave the microphone idle, or the valid start after it would fail.
  EXPECT_FALSE(microphone.StartRecording(0, 2, nullptr));
  ASSERT_TRUE(microphone.StartRecording(8000, 1, nullptr));
  // The first recording is still running, so the same format is refused this time.
  EXPECT_FALSE(microphone.StartRecording(8000, 1, nullptr));
}

}  // namespace
}  // namespace platform
