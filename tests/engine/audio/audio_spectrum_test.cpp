#include "engine/audio/audio_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "backends/media/ffmpeg_audio_decoder.h"
#include "backends/media/fftw_spectrum_transform.h"
#include "backends/media/null_audio_output.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "platform/storage/file_system.h"
#include "support/sample_clips.h"
#include "support/sound_services.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSpectrum;

std::shared_ptr<AudioClip> Sine(double frequency, int rate) {
  auto clip = AudioClip::Create("sine", rate, 1, rate);
  std::vector<float> samples(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency *
                                                    static_cast<double>(i) / rate));
  clip->SetData(samples, 0);
  return clip;
}

// A listener hearing one looping speaker, the analyser on the real transform.
class AudioSpectrumTest : public ::testing::Test {
 protected:
  AudioSpectrumTest() {
    engine_.CreateGameObject("camera").AddComponent<engine::AudioListener>();
    speaker_ = engine_.CreateGameObject("speaker").AddComponent<AudioSource>();
    speaker_->playOnAwake = false;
    speaker_->loop = true;
  }
  void Play(std::shared_ptr<AudioClip> clip) {
    speaker_->clip = std::move(clip);
    speaker_->Play();
  }
  std::vector<int> LitBands(float above) {
    std::vector<int> lit;
    for (int b = 0; b < AudioSpectrum::kBandCount; ++b)
      if (spectrum_.level(b) > above) lit.push_back(b);
    return lit;
  }

  platform::NullAudioOutput output_;
  platform::FftwSpectrumTransform transform_;
  engine::Engine engine_{testing_support::SoundServices(output_, transform_)};
  AudioSpectrum& spectrum_ = engine_.system<AudioSpectrum>();
  AudioSource* speaker_;
};

TEST_F(AudioSpectrumTest, ASampleToneLightsTheBandHoldingItsFrequencyAndNoOther) {
  const auto file = platform::ReadFileBytes(testing_support::SampleClips::Tone(".wav"));
  ASSERT_TRUE(file) << file.Error();
  Play(AudioClip::Decode("tone", file.Value(), platform::FfmpegAudioDecoder()));
  engine_.RunFor(0.2);
  const int band = AudioSpectrum::BandOf(440.0f);
  EXPECT_EQ(band, 2);
  // Half of full scale is -6 dB: 0.9 on the level's 60 dB scale.
  EXPECT_NEAR(spectrum_.level(band), 0.9f, 0.03f);
  EXPECT_EQ(LitBands(0.05f), std::vector<int>{band});
  EXPECT_FLOAT_EQ(spectrum_.smoothedLevel(band), spectrum_.level(band));
}

TEST_F(AudioSpectrumTest, EachOctaveOfToneLightsItsOwnBand) {
  const struct {
    double hz;
    int band;
  } cases[] = {{60, 0}, {180, 1}, {660, 3}, {1500, 4}, {3000, 5}, {6000, 6}, {12000, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    Play(Sine(c.hz, 48'000));
    engine_.RunFor(0.2);
    EXPECT_EQ(LitBands(0.05f), std::vector<int>{c.band});
  }
}

TEST_F(AudioSpectrumTest, SilenceAndAMissingListenerOrTransformReadZero) {
  Play(AudioClip::Create("silence", 48'000, 1, 48'000));
  engine_.RunFor(0.2);
  EXPECT_TRUE(LitBands(0.0f).empty());

  // The tone plays, but nobody listens.
  Play(Sine(440, 48'000));
  engine_.FindObjectOfType<engine::AudioListener>()->SetEnabled(false);
  engine_.RunFor(0.2);
  EXPECT_TRUE(LitBands(0.0f).empty());

  engine::Engine bare;
  AudioSpectrum& without = bare.system<AudioSpectrum>();
  bare.RunFrames(2);
  EXPECT_EQ(without.level(0), 0.0f);
  EXPECT_EQ(spectrum_.level(-1), 0.0f);
  EXPECT_EQ(spectrum_.smoothedLevel(AudioSpectrum::kBandCount), 0.0f);
}

// Once the tone stops, the current level drops within one analysis window while the smoothed
// one falls like a dropped weight: by a * dt^2 more in every frame than in the one before, at any
// frame rate, reaching 0 within half a second of the window's emptying.
TEST_F(AudioSpectrumTest, TheSmoothedLevelFallsLikeADroppedWeightOnceTheToneStops) {
  for (const double dt : {1.0 / 60.0, 1.0 / 24.0}) {
    SCOPED_TRACE(dt);
    Play(Sine(440, 48'000));
    engine_.RunFor(0.3, dt);
    const int band = AudioSpectrum::BandOf(440.0f);
    ASSERT_GT(spectrum_.smoothedLevel(band), 0.85f);
    speaker_->Stop();
    std::vector<float> level, smoothed;
    for (int frame = 0; frame * dt < 0.7; ++frame) {
      engine_.Tick(dt);
      level.push_back(spectrum_.level(band));
      smoothed.push_back(spectrum_.smoothedLevel(band));
      ASSERT_GE(smoothed.back(), level.back());
      if (frame > 0) {
        ASSERT_LE(smoothed[frame], smoothed[frame - 1]);
      }
    }
    const float step = AudioSpectrum::kFallAcceleration * static_cast<float>(dt * dt);
    int checked = 0;
    for (std::size_t i = 0; i + 2 < smoothed.size(); ++i) {
      if (level[i] != 0.0f || smoothed[i + 2] <= 0.0f) continue;
      const float first = smoothed[i] - smoothed[i + 1];
      const float second = smoothed[i + 1] - smoothed[i + 2];
      EXPECT_NEAR(second - first, step, 1e-4f) << "frame " << i;
      ++checked;
    }
    EXPECT_GT(checked, 2);
    EXPECT_EQ(smoothed.back(), 0.0f);
  }
}

}  // namespace
