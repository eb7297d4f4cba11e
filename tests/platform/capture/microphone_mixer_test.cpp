/*
 * Drives MicrophoneMixer with two hand-fed sources, so the tests decide when each one delivers
 * samples and how many. The mixed output reaches a Heard through the callback that Into builds,
 * and the tests then compare samples, stamps and the sources' stop counters. Buffers are
 * interleaved stereo at 48000 Hz, so two floats make one frame.
 */
#include "platform/capture/microphone_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pushed_microphone.h"

namespace platform {
namespace {

struct Heard {
  std::vector<float> samples;
  std::vector<std::int64_t> stamps;
};

class MicrophoneMixerTest : public ::testing::Test {
 protected:
  // The returned callback keeps a reference to heard, so nothing may be delivered once heard is
  // gone.
  SampleBufferCallback Into(Heard& heard) {
    return [&heard](std::span<const float> s, int rate, int channels, std::int64_t stamp) {
      EXPECT_EQ(rate, 48000);
      EXPECT_EQ(channels, 2);
      heard.samples.insert(heard.samples.end(), s.begin(), s.end());
      heard.stamps.push_back(stamp);
    };
  }
  std::shared_ptr<PushedMicrophone> game = std::make_shared<PushedMicrophone>("game");
  std::shared_ptr<PushedMicrophone> voice = std::make_shared<PushedMicrophone>("voice");
};

TEST_F(MicrophoneMixerTest, DeliversTheClippedSumOnceBothSourcesHaveSpoken) {
  MicrophoneMixer mixer(game, voice);
  Heard heard;
  ASSERT_TRUE(mixer.StartRecording(48000, 2, Into(heard)));
  EXPECT_EQ(game->sampleRate_, 48000);
  EXPECT_EQ(voice->channels_, 2);

  // The game pushes six samples and the voice answers with four. The first four pairs can be mixed
  // at once, while 0.9 and -0.9 have to wait for the next voice buffer.
  const std::vector<float> a{0.1f, 0.2f, 0.3f, 0.4f, 0.9f, -0.9f};
  game->Push(a, 1'000'000'000);
  EXPECT_TRUE(heard.samples.empty());  // the voice has said nothing yet
  const std::vector<float> b{0.5f, 0.5f, 0.5f, 0.5f};
  voice->Push(b, 1'000'000'000);
  ASSERT_EQ(heard.samples.size(), 4u);
  EXPECT_FLOAT_EQ(heard.samples[0], 0.6f);
  EXPECT_FLOAT_EQ(heard.samples[3], 0.9f);
  const std::vector<float> c{0.5f, -0.5f};
  // The four samples already delivered are two frames, so the stamp expected for this buffer lies
  // 2 * 1'000'000'000 / 48000 = 41666 ns after the first, rounded down.
  voice->Push(c);
  ASSERT_EQ(heard.samples.size(), 6u);
  EXPECT_FLOAT_EQ(heard.samples[4], 1.0f);   // 1.4 clipped
  EXPECT_FLOAT_EQ(heard.samples[5], -1.0f);  // -1.4 clipped
  // The second buffer starts two frames after the first one's stamp.
  EXPECT_EQ(heard.stamps, (std::vector<std::int64_t>{1'000'000'000,
                                                     1'000'000'000 + 2 * 1'000'000'000LL / 48000}));
}

TEST_F(MicrophoneMixerTest, StopsBothSourcesAndHearsNothingAfterwards) {
  MicrophoneMixer mixer(game, voice);
  Heard heard;
  ASSERT_TRUE(mixer.StartRecording(48000, 2, Into(heard)));
  mixer.StopRecording();
  EXPECT_FALSE(mixer.isRecording());
  EXPECT_EQ(game->stops, 1);
  EXPECT_EQ(voice->stops, 1);
  const std::vector<float> a{0.1f, 0.2f};
  game->Push(a);
  voice->Push(a);
  EXPECT_TRUE(heard.samples.empty());
}

TEST_F(MicrophoneMixerTest, ASourceThatCannotStartStopsTheOtherAndFailsTheStart) {
  auto broken = std::make_shared<PushedMicrophone>("broken", false);
  MicrophoneMixer mixer(game, broken);
  Heard heard;
  EXPECT_FALSE(mixer.StartRecording(48000, 2, Into(heard)));
  EXPECT_FALSE(mixer.isRecording());
  // The refusal of one source must not leave the other one recording.
  EXPECT_EQ(game->stops, 1);
  // A null source makes the start fail instead of being dereferenced.
  MicrophoneMixer missing(game, nullptr);
  EXPECT_FALSE(missing.StartRecording(48000, 2, Into(heard)));
}

}  // namespace
}  // namespace platform
