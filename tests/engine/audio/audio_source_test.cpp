#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// A one-second mono clip at 44100 frames per second.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {
    object_ = &engine_.CreateGameObject("speaker");
    source_ = object_->AddComponent<AudioSource>();
    // Set only after the component was added, so playing on awake finds no clip and each test
    // begins with a stopped source.
    source_->clip = clip_;
  }

  void Run(int frames, double step) {
    for (int i = 0; i < frames; ++i) engine_.Tick(step);
  }

  std::shared_ptr<platform::CaptureLogSink> log_;
  // Sits between the sink and the engine, so capturing starts before the engine is built and lasts
  // until after it is destroyed.
  platform::ScopedLogSink scope_;
  engine::Engine engine_;
  std::shared_ptr<AudioClip> clip_ = AudioClip::Create("tone", 44100, 1, 44100);
  engine::GameObject* object_;
  AudioSource* source_;
};

// One run: `frames` ticks of `step` seconds each, then the position in seconds and whether the
// source still plays.
struct PlaybackCase {
  const char* name;
  bool loop;
  float pitch;
  int frames;
  double step;
  float expectedTime;
  bool stillPlaying;
};

class AudioPlayback : public AudioSourceTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(AudioPlayback, TimeAdvancesWithTheFrames) {
  source_->loop = GetParam().loop;
  source_->pitch = GetParam().pitch;
  source_->Play();
  // Play does not move the position itself, even with a negative pitch; only the ticks below do.
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
  Run(GetParam().frames, GetParam().step);
  EXPECT_NEAR(source_->time(), GetParam().expectedTime, 1e-5f);
  EXPECT_EQ(source_->isPlaying(), GetParam().stillPlaying);
}

// The position is frames * step * pitch, fitted to the one-second clip. Four steps of 0.3 reach
// 1.2 and wrap to 0.2 when looping, and one backward step of 0.25 from 0 wraps to 0.75. Without
// looping, passing either end stops the source and puts it back at 0, as 5 * 0.25 = 1.25 does.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioPlayback,
    ::testing::Values(PlaybackCase{"plays", false, 1, 3, 0.25, 0.75f, true},
                      PlaybackCase{"stops_at_the_end", false, 1, 5, 0.25, 0.0f, false},
                      PlaybackCase{"loops_at_the_end", true, 1, 4, 0.3, 0.2f, true},
                      PlaybackCase{"double_pitch", false, 2, 2, 0.2, 0.8f, true},
                      PlaybackCase{"backwards_from_the_start", false, -1, 1, 0.1, 0.0f, false},
                      PlaybackCase{"backwards_loop", true, -1, 1, 0.25, 0.75f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndStopRewinds) {
  source_->Play();
  Run(1, 0.25);
  source_->Pause();
  // Time passes while paused, to show that the position stays at 0.25.
  Run(2, 0.25);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.25f);
  source_->Play();  // resumes a paused source
  Run(1, 0.25);
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
  source_->Play();  // restarts a playing one
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
  Run(1, 0.25);
  source_->Pause();
  // Pausing and resuming between two ticks costs no time, so the two ticks around it still add up
  // to 0.5.
  source_->UnPause();
  Run(1, 0.25);
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
  source_->Stop();
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
  source_->UnPause();  // only resumes a pause
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenEnabledWithAClip) {
  EXPECT_FALSE(source_->isPlaying());  // it had no clip when it was created

  engine::GameObject& held = engine_.CreateGameObject("held");
  // The object is switched off before its components are added, which delays their awakening until
  // SetActive(true). By then the clip and playOnAwake are set, and those are what decide whether a
  // source starts.
  held.SetActive(false);
  auto* onAwake = held.AddComponent<AudioSource>();
  onAwake->clip = clip_;
  auto* quiet = held.AddComponent<AudioSource>();
  quiet->clip = clip_;
  quiet->playOnAwake = false;
  held.SetActive(true);
  EXPECT_TRUE(onAwake->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());

  // Moves the position away from 0, so that the check after enabling proves a restart and not a
  // resume.
  Run(1, 0.5);
  onAwake->SetEnabled(false);  // disabling stops
  EXPECT_FALSE(onAwake->isPlaying());
  onAwake->SetEnabled(true);  // and enabling starts again from the start
  EXPECT_TRUE(onAwake->isPlaying());
  EXPECT_FLOAT_EQ(onAwake->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayNeedsAClipAndAnEnabledSource) {
  source_->clip = nullptr;
  // Both refused calls leave the source stopped and each logs its own warning; the two messages
  // are looked up together at the end.
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  source_->clip = clip_;
  source_->SetEnabled(false);
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Warning, "has no clip to play"));
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Warning,
                             "Can not play a disabled audio source on 'speaker'"));
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeWhateverTheTimeScale) {
  source_->Play();
  // A scale of 0 freezes scaled game time, yet two ticks of 0.25 still move the sound by 0.5 s.
  engine_.time().SetTimeScale(0.0);
  Run(2, 0.25);
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
}

TEST_F(AudioSourceTest, PositionInFramesAndSeconds) {
  source_->SetTimeSamples(22050);
  EXPECT_FLOAT_EQ(source_->time(), 0.5f);
  EXPECT_EQ(source_->timeSamples(), 22050);
  source_->Play();  // plays from the position set
  Run(1, 0.25);
  // 22050 + 0.25 * 44100 = 33075.
  EXPECT_EQ(source_->timeSamples(), 33075);

  source_->SetTime(3.0f);
  // A time past the end is clamped to the clip's length of 1 s, with a warning.
  EXPECT_FLOAT_EQ(source_->time(), 1.0f);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Warning, "is outside the clip"));
}

class AudioReadSamples : public AudioSourceTest {
 protected:
  AudioReadSamples() {
    // Four stereo frames: left n, right -n for frame n = 1..4.
    stereo_->SetData(std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f}, 0);
    source_->clip = stereo_;
    source_->volume = 0.5f;
  }
  std::vector<float> Read(int frames, int channels, int* produced = nullptr) {
    // Filled with 9 so that a sample ReadSamples fails to write shows up. It has to write the
    // whole buffer, including silence after the clip's end.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 9.0f);
    // The result counts the frames that came from the clip, not the frames written.
    const int n = source_->ReadSamples(out.data(), frames, channels);
    if (produced) *produced = n;
    return out;
  }

  std::shared_ptr<AudioClip> stereo_ = AudioClip::Create("steps", 4, 2, 4);
};

TEST_F(AudioReadSamples, GivesTheClipFromThePositionWithVolume) {
  EXPECT_EQ(Read(2, 2), std::vector<float>(4, 0.0f));  // stopped: silence
  source_->SetTimeSamples(2);
  source_->Play();
  int produced = 0;
  // Position 2 is the third frame, so 0.3 and 0.4 at half volume give 0.15 and 0.2. The clip then
  // ends, leaving the last frame silent and two frames produced.
  EXPECT_EQ(Read(3, 2, &produced), (std::vector<float>{0.15f, -0.15f, 0.2f, -0.2f, 0, 0}));
  EXPECT_EQ(produced, 2);
  source_->loop = true;
  // Reading did not move the position, so this starts at the third frame again. With looping on,
  // the last frame wraps to the first one: 0.1 * 0.5 = 0.05.
  EXPECT_EQ(Read(3, 2, &produced), (std::vector<float>{0.15f, -0.15f, 0.2f, -0.2f, 0.05f, -0.05f}));
  EXPECT_EQ(produced, 3);
  EXPECT_EQ(Read(2, 1), (std::vector<float>{0.15f, 0.2f}));  // a mono mixer takes the first channel
  source_->mute = true;
  EXPECT_EQ(Read(1, 2, &produced), std::vector<float>(2, 0.0f));
  // A muted source writes zeros and reports no frames, just as if it had nothing to play.
  EXPECT_EQ(produced, 0);
}

TEST_F(AudioReadSamples, AMonoClipFillsEveryChannel) {
  auto mono = AudioClip::Create("mono", 2, 1, 2);
  mono->SetData(std::vector<float>{1.0f, -1.0f}, 0);
  source_->clip = mono;
  source_->volume = 2.0f;  // volume is at most 1
  source_->Play();
  EXPECT_EQ(Read(2, 2), (std::vector<float>{1, 1, -1, -1}));
}

// A length (a file's claim) costs memory only where sound is written; runs cross the pieces.
TEST(AudioClip, AClaimedHourCostsNothingUntilItsSoundArrivesAndReadsAcrossPieces) {
  const int hour = 3600 * 48'000;
  auto clip = AudioClip::Create("long", hour, 2, 48'000);
  ASSERT_NE(clip, nullptr);
  const int edge = static_cast<int>(AudioClip::kPieceFrames) - 2;
  std::vector<float> written(8);
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = 0.1f * static_cast<float>(i + 1);
  EXPECT_TRUE(clip->SetData(written, edge));
  std::vector<float> read(8);
  EXPECT_TRUE(clip->GetData(read, edge));
  EXPECT_EQ(read, written);
  EXPECT_FLOAT_EQ(clip->Sample(edge + 2, 1), 0.6f);
  EXPECT_EQ(clip->Sample(hour - 1, 1), 0.0f);
  EXPECT_TRUE(clip->SetData(std::vector<float>{1, -1}, hour - 1));
  EXPECT_EQ(clip->Sample(hour - 1, 1), -1.0f);
}

TEST(AudioClip, HoldsInterleavedFramesInsideItsLength) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(log);
  auto clip = AudioClip::Create("voice", 8, 2, 4);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(clip->loadState, engine::AudioDataLoadState::Loaded);
  EXPECT_TRUE(clip->SetData(std::vector<float>{0.5f, 0.25f}, 7));
  std::vector<float> frame(2);
  EXPECT_TRUE(clip->GetData(frame, 7));
  EXPECT_EQ(frame, (std::vector<float>{0.5f, 0.25f}));
  std::vector<float> all(16, 1.0f);
  EXPECT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.25f}));

  EXPECT_FALSE(clip->SetData(std::vector<float>{1, 1, 1, 1}, 7));  // runs past the end
  EXPECT_FALSE(clip->SetData(std::vector<float>{1}, 0));           // half a frame
  EXPECT_FALSE(clip->GetData(frame, -1));
  EXPECT_EQ(AudioClip::Create("bad", 10, 0, 44100), nullptr);
  EXPECT_EQ(AudioClip::Create("bad", -1, 1, 44100), nullptr);
  EXPECT_EQ(log->Messages(platform::LogLevel::Error).size(), 5u);
}

}  // namespace
