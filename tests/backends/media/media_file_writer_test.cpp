/*
 * Writes small sound and video files and inspects the finished result with independent helpers.
 * Sound is placed by sample position and video by frame slot, and both tests offer something that
 * comes too late. Finish() has to succeed before the file is decoded or probed.
 */
#include "backends/media/media_file_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/media_probe.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

constexpr int kRate = 8'000;

// Starts at phase 0 with amplitude 0.5, the level the tone checks expect to find again.
std::vector<float> Sine(double frequency, int samples) {
  std::vector<float> out(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i)
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * i / kRate));
  return out;
}

// Copies the part between two times in seconds; 1.0 to 1.5 gives samples 8000 up to 12000. The
// sound must reach at least to the end time, since nothing is checked here.
std::vector<float> Stretch(const std::vector<float>& sound, double from, double to) {
  return {sound.begin() + static_cast<std::ptrdiff_t>(from * kRate),
          sound.begin() + static_cast<std::ptrdiff_t>(to * kRate)};
}

TEST(MediaFileWriterTest, SoundAtAPositionFillsGapsWithSilenceAndCutsOverlaps) {
  TemporaryFolder folder;
  const auto file = folder / "placed.wav";
  auto writer = MediaFileWriter::Create(file, {.sampleRate = kRate, .channels = 1});
  ASSERT_TRUE(writer) << writer.Error();
  // 0.5 s of 440 Hz, a gap to 1 s, 0.5 s of 1 kHz; then sound overlapping what is written,
  // whose overlapping part is dropped and the rest (from 1.5 s) laid after it.
  ASSERT_TRUE(writer.Value()->AddSoundAt(Sine(440, kRate / 2), 0));
  ASSERT_TRUE(writer.Value()->AddSoundAt(Sine(1000, kRate / 2), kRate));
  // Positions count samples. This second of sound covers 8000 to 16000, but the file is already
  // written up to 12000, so its first 4000 samples are dropped and the total is 16000.
  ASSERT_TRUE(writer.Value()->AddSoundAt(Sine(2000, kRate), kRate));
  ASSERT_TRUE(writer.Value()->Finish());

  const auto sound = testing_support::DecodeFirstChannel(file, kRate);
  // Must be an ASSERT: the stretches below would run past the end of a shorter sound.
  ASSERT_EQ(sound.size(), static_cast<std::size_t>(2 * kRate));
  using testing_support::ToneAmplitude;
  const auto first = Stretch(sound, 0.0, 0.5);
  const auto gap = Stretch(sound, 0.5, 1.0);
  const auto placed = Stretch(sound, 1.0, 1.5);
  const auto rest = Stretch(sound, 1.5, 2.0);
  EXPECT_NEAR(ToneAmplitude(first, kRate, 440), 0.5, 0.02);
  for (float s : gap) ASSERT_EQ(s, 0.0f) << "the gap is silent";
  EXPECT_NEAR(ToneAmplitude(placed, kRate, 1000), 0.5, 0.02);
  EXPECT_LT(ToneAmplitude(placed, kRate, 2000), 0.02) << "the overlap was not written over";
  EXPECT_NEAR(ToneAmplitude(rest, kRate, 2000), 0.5, 0.02);
}

TEST(MediaFileWriterTest, FramesTakeTheirSlotsAndLateOnesAreRefused) {
  TemporaryFolder folder;
  const auto file = folder / "slots.mp4";
  auto writer = MediaFileWriter::Create(file, {.width = 32, .height = 32, .framesPerSecond = 10});
  ASSERT_TRUE(writer) << writer.Error();
  const std::vector<std::uint8_t> grey(32 * 32 * 4, 128);
  const MediaPicture picture{
      .pixels = grey, .width = 32, .height = 32, .layout = PixelLayout::Rgba};
  struct Step {
    std::int64_t slot;
    bool written;
  };
  // A slot that is already taken or already passed gives a successful result holding false, not an
  // error. Slots between written ones may stay empty.
  for (const Step step :
       {Step{0, true}, Step{3, true}, Step{3, false}, Step{1, false}, Step{9, true}}) {
    auto added = writer.Value()->AddFrameAt(picture, step.slot);
    ASSERT_TRUE(added) << added.Error();
    EXPECT_EQ(added.Value(), step.written) << "slot " << step.slot;
  }
  // The buffer has 4096 bytes while 32 x 31 pixels need 3968. Unlike a late frame, this mismatch
  // is an error.
  auto wrong = writer.Value()->AddFrame({.pixels = grey, .width = 32, .height = 31});
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.Error().find("bytes"), std::string::npos) << wrong.Error();
  ASSERT_TRUE(writer.Value()->Finish());

  auto probe = testing_support::ProbeMedia(file);
  ASSERT_TRUE(probe);
  const auto* video = testing_support::FindStream(*probe, "video");
  ASSERT_TRUE(video);
  // Slots 0, 3 and 9 were written. At 10 frames per second, the end of slot 9 is at 1.0 s.
  EXPECT_EQ((*video)["nb_frames"], "3");
  // The last slot is 9: the track lasts until the end of frame 9.
  EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), 1.0, 0.01);
}

}  // namespace
}  // namespace platform
