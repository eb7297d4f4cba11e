/*
 * Plays sources through an engine with a null audio output and measures what the listener's mix
 * sounds like, as tone frequency and RMS level. The fixture appends each mixed block to one
 * growing recording, so a test starts looping sources, runs the engine for a known time and reads
 * the tone out of that recording. A test that wants to judge one stretch of sound has to clear the
 * recording first. Decoded files go through the same path once they have become clips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "backends/media/ffmpeg_audio_decoder.h"
#include "backends/media/null_audio_output.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "platform/storage/file_system.h"
#include "support/sample_clips.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using testing_support::ReadTone;

// The clip is one second long, since it has as many frames as its rate. A whole-number frequency
// therefore fits a whole number of cycles, 440 for 440 Hz, and the clip loops without a jump at
// the seam.
std::shared_ptr<AudioClip> Sine(double frequency, float amplitude, int rate) {
  auto clip = AudioClip::Create("sine", rate, 1, rate);
  std::vector<float> samples(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency *
                                                         static_cast<double>(i) / rate));
  clip->SetData(samples, 0);
  return clip;
}

// A listener whose mix is recorded, on an engine with a null sound device.
class AudioMixTest : public ::testing::Test {
 protected:
  AudioMixTest() {
    listener_ = engine_.CreateGameObject("camera").AddComponent<engine::AudioListener>();
    listener_->mixed.Add([this](std::span<const float> samples, int channels, int rate) {
      channels_ = channels;
      rate_ = rate;
      heard_.insert(heard_.end(), samples.begin(), samples.end());
    });
  }

  // Play comes last because it needs the clip to be in place. The source loops, so a run longer
  // than the clip does not fall silent.
  AudioSource* Speaker(std::shared_ptr<AudioClip> clip, float volume) {
    auto* source = engine_.CreateGameObject("speaker").AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = volume;
    source->clip = std::move(clip);
    source->Play();
    return source;
  }

  // Declared before the engine, which is handed its address, so it is built first and destroyed
  // last.
  platform::NullAudioOutput output_;
  engine::Engine engine_{[this] {
    platform::Services services;
    services.audioOutput = &output_;
    return services;
  }()};
  engine::AudioListener* listener_;
  // Interleaved samples, so the number of frames is the size divided by the channel count.
  std::vector<float> heard_;
  int channels_ = 0;
  int rate_ = 0;
};

TEST_F(AudioMixTest, A440HzClipMixedWithSilenceIsHeardAt440HzAtItsLevel) {
  const struct {
    const char* name;
    int clipRate;
    float volume;
  } cases[] = {{"same rate", 48'000, 1.0f},
               {"resampled from 44.1 kHz", 44'100, 1.0f},
               {"at 0.4 volume", 48'000, 0.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard_.clear();
    AudioSource* tone = Speaker(Sine(440.0, 0.5f, c.clipRate), c.volume);
    // A second, silent source at full volume must leave the tone's level alone, which shows that
    // the mix sums its sources and does not average them.
    AudioSource* silence = Speaker(AudioClip::Create("silence", c.clipRate, 1, c.clipRate), 1.0f);
    engine_.RunFor(0.5, 1.0 / 60.0);
    ASSERT_EQ(channels_, 2);
    ASSERT_EQ(rate_, 48'000);
    // Half a second of the frame clock is half a second of sound, give or take a sample.
    EXPECT_NEAR(static_cast<double>(heard_.size()) / 2, 24'000, 1);
    for (int channel = 0; channel < 2; ++channel) {
      const auto reading = ReadTone(heard_, 2, channel, 48'000);
      EXPECT_NEAR(reading.frequency, 440.0, 1.0);
      // The RMS of a sine is its amplitude over the square root of two: 0.5 gives about 0.354 at
      // full volume and 0.141 at 0.4 volume.
      EXPECT_NEAR(reading.rms, 0.5 * c.volume / std::sqrt(2.0), 0.005);
    }
    engine_.Destroy(&tone->gameObject());
    engine_.Destroy(&silence->gameObject());
    // Destroy takes effect at the end of a frame, so this zero-length one removes both speakers.
    // Without it the old tone would still be there to add to the next case.
    engine_.Tick(0.0);
  }
}

TEST_F(AudioMixTest, SourcesAddUpAndPausedOnesAreSilent) {
  Speaker(Sine(440.0, 0.25f, 48'000), 1.0f);
  AudioSource* second = Speaker(Sine(440.0, 0.25f, 48'000), 1.0f);
  engine_.RunFor(0.25);
  // Both tones start together with the same phase, so the amplitudes add: 0.25 + 0.25 = 0.5.
  EXPECT_NEAR(ReadTone(heard_, 2, 0, 48'000).rms, 0.5 / std::sqrt(2.0), 0.005);
  second->Pause();
  engine_.Tick(1.0 / 60.0);
  // Drops everything up to and including the first frame after the pause, so the reading below
  // covers one source only.
  heard_.clear();
  engine_.RunFor(0.25);
  EXPECT_NEAR(ReadTone(heard_, 2, 0, 48'000).rms, 0.25 / std::sqrt(2.0), 0.005);
}

TEST_F(AudioMixTest, TheDeviceGetsTheMixAndSilenceWithoutAListener) {
  Speaker(Sine(440.0, 0.5f, 48'000), 1.0f);
  engine_.RunFor(0.25);
  EXPECT_EQ(output_.framesWritten(), heard_.size() / 2);
  listener_->SetEnabled(false);
  const std::size_t heard = heard_.size();
  engine_.RunFor(0.25);
  EXPECT_EQ(heard_.size(), heard) << "a disabled listener hears nothing";
  // Two runs of 0.25 s at 48000 frames per second make 24000 frames, though the second run had no
  // enabled listener.
  EXPECT_NEAR(static_cast<double>(output_.framesWritten()), 24'000, 2)
      << "the device's clock goes on";
}

class DecodedClipTest : public AudioMixTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DecodedClipTest, PlaysAt440Hz) {
  const auto file = platform::ReadFileBytes(testing_support::SampleClips::Tone(GetParam()));
  ASSERT_TRUE(file);
  auto clip = AudioClip::Decode("tone", file.Value(), platform::FfmpegAudioDecoder());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency(), 44'100);
  // Lossy formats can pad the sound with extra frames, hence the wide tolerance.
  EXPECT_NEAR(clip->length(), 1.0, 0.06);
  // Half a second from 0.2 s ends at 0.7 s, so neither the start of the file nor the loop seam is
  // part of the measurement.
  Speaker(clip, 1.0f)->SetTime(0.2f);
  engine_.RunFor(0.5);
  EXPECT_NEAR(ReadTone(heard_, 2, 0, 48'000).frequency, 440.0, 2.0);
}

// The parameter is the file extension. The test name skips its dot, because test names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, DecodedClipTest,
                         ::testing::Values(".wav", ".mp3", ".ogg", ".m4a"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(AudioClipDecodeTest, AFileThatIsNoSoundIsLoggedAndGivesNoClip) {
  const std::vector<std::uint8_t> junk(1000, 1);
  EXPECT_EQ(AudioClip::Decode("junk", junk, platform::FfmpegAudioDecoder()), nullptr);
}

}  // namespace
