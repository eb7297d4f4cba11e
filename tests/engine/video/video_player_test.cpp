/*
 * Drives a video player through preparing, playing, pausing, seeking, looping and failing, using
 * real decoding of sample clips on a virtual clock. Decoding runs on worker threads, so the tests
 * wait with zero-length ticks, which let the workers catch up without moving the player's time,
 * and then advance in ticks of 1/64 second. What is on screen is checked by reading the number
 * drawn in the picture, not just the frame index the player reports. The clip and most options are
 * set before the object is switched on.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/render/mesh_renderer.h"
#include "platform/storage/file_system.h"
#include "video_player_fixture.h"

namespace video_test {
namespace {

class VideoPlayerTest : public VideoPlayerFixture {
 protected:
  // Leaves the player prepared but not playing, at time 0. The assertion ends only this helper
  // when it fails, so the calling test still carries on.
  void PrepareClip() {
    UseClip(SampleClips::Video());
    SwitchOn();
    player_->Prepare();
    ASSERT_TRUE(Settle([this] { return player_->isPrepared(); })) << lastError_;
  }
};

TEST_F(VideoPlayerTest, PreparesOnTheWorkersAndShowsTheFirstFrame) {
  UseClip(SampleClips::Video());
  SwitchOn();
  player_->Prepare();
  // No tick has run since the request, so the player must not report itself prepared yet.
  EXPECT_FALSE(player_->isPrepared()) << "preparing waits for the workers";
  ASSERT_TRUE(Settle([this] { return player_->isPrepared(); })) << lastError_;
  EXPECT_EQ(prepared_, 1);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_DOUBLE_EQ(player_->length(), 1.5);
  EXPECT_EQ(player_->frameCount(), SampleClips::kFrameCount);
  EXPECT_FLOAT_EQ(player_->frameRate(), SampleClips::kFramesPerSecond);
  EXPECT_EQ(player_->width(), 128);
  EXPECT_EQ(player_->height(), 96);
  ASSERT_TRUE(player_->texture());
  EXPECT_EQ(player_->texture()->width(), 128);
  // The first picture is there after preparing alone; nothing has called Play.
  EXPECT_EQ(player_->frame(), 0);
  EXPECT_EQ(ShownNumber(), 0);
  EXPECT_GT(player_->texture()->updateCount(), 0u);
}

// The steps add up to 1, 3, 4, 8, 33, 36, 37 and 88 ticks. At four ticks a frame the frames due
// are 0, 0, 1, 2, 8, 9, 9 and 22, which covers both sides of a boundary and the boundary itself.
TEST_F(VideoPlayerTest, TheFrameShownIsTheLastOneStampedAtOrBeforeTheTime) {
  PrepareClip();
  player_->Play();
  EXPECT_TRUE(player_->isPlaying());
  // Times just before, at and after frame boundaries (a frame lasts 4 ticks).
  for (const int ticks : {1, 2, 1, 4, 25, 3, 1, 51}) {
    PlayFor(ticks * kTick);
    const long long due = DueFrame();
    EXPECT_EQ(player_->frame(), due) << "at " << player_->time();
    // PlayFor has already waited for the reported frame to match, so the number read from the
    // picture is the independent evidence.
    EXPECT_EQ(ShownNumber(), due) << "at " << player_->time();
    // Together these two bounds say that the time lies within the shown frame's own 1/16 second,
    // its start included and its end excluded.
    EXPECT_LE(player_->frameTime(), player_->time());
    EXPECT_GT(player_->frameTime() + 1.0 / SampleClips::kFramesPerSecond, player_->time());
  }
  EXPECT_DOUBLE_EQ(player_->time(), 88 * kTick);
}

TEST_F(VideoPlayerTest, PauseHoldsTheTimeAndThePictureUntilPlayResumes) {
  PrepareClip();
  player_->Play();
  PlayFor(0.5);
  player_->Pause();
  EXPECT_TRUE(player_->isPaused());
  EXPECT_FALSE(player_->isPlaying());
  // The engine still runs 32 ticks here, but a paused player must not take any of that time.
  PlayFor(0.5);
  EXPECT_DOUBLE_EQ(player_->time(), 0.5);
  EXPECT_EQ(ShownNumber(), 8);
  player_->Play();
  PlayFor(0.25);
  EXPECT_DOUBLE_EQ(player_->time(), 0.75);
  EXPECT_EQ(ShownNumber(), 12);
}

TEST_F(VideoPlayerTest, StopRewindsAndTheNextPlayPreparesAgain) {
  PrepareClip();
  player_->Play();
  PlayFor(0.5);
  player_->Stop();
  EXPECT_FALSE(player_->isPrepared());
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(player_->time(), 0.0);
  // Stopping leaves no current frame, which is reported as -1 rather than 0.
  EXPECT_EQ(player_->frame(), -1);
  // Play alone has to prepare the clip again, which is why the prepared event is counted twice
  // below.
  player_->Play();
  ASSERT_TRUE(Settle([this] { return player_->isPlaying(); }));
  EXPECT_EQ(prepared_, 2);
  PlayFor(0.125);
  EXPECT_EQ(ShownNumber(), 2);
}

TEST_F(VideoPlayerTest, PlaysAClipHeldInMemoryAsInABundle) {
  UseClip("bundle/numbered.mp4");
  // UseClip makes a new clip object, so the bytes can only be attached after it. The path names no
  // sample clip; the picture checked below has to come from these bytes.
  player_->clip->bytes = std::make_shared<const std::vector<std::uint8_t>>(
      platform::ReadFileBytes(SampleClips::Video()).Value());
  SwitchOn();
  player_->Play();
  ASSERT_TRUE(Settle([this] { return player_->isPlaying(); })) << lastError_;
  PlayFor(0.5);
  EXPECT_EQ(ShownNumber(), 8);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedStartsOnceThePlayerIsPrepared) {
  UseClip(SampleClips::Video());
  SwitchOn();
  player_->Play();
  EXPECT_FALSE(player_->isPlaying());
  ASSERT_TRUE(Settle([this] { return player_->isPlaying(); })) << lastError_;
  EXPECT_EQ(prepared_, 1);
  // Waiting used only zero-length ticks, so playback that began during the wait is still at its
  // start.
  EXPECT_EQ(player_->time(), 0.0);
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenTheObjectIsSwitchedOn) {
  UseClip(SampleClips::Video());
  // Has to be set before the object is switched on, since the fixture turns it off and nothing
  // here calls Prepare or Play.
  player_->playOnAwake = true;
  SwitchOn();
  ASSERT_TRUE(Settle([this] { return player_->isPlaying(); })) << lastError_;
}

TEST_F(VideoPlayerTest, TheEndLoopsOrStops) {
  for (const bool looping : {true, false}) {
    SCOPED_TRACE(looping ? "looping" : "not looping");
    loopPoints_ = 0;
    // On the second pass this clears the prepared state, so the wait in PrepareClip covers a new
    // preparation instead of passing at once.
    player_->Stop();
    player_->isLooping = looping;
    PrepareClip();
    player_->Play();
    PlayFor(1.75);
    // The event is raised once in both modes, so it marks reaching the end and not only a jump
    // back to the start.
    EXPECT_EQ(loopPoints_, 1);
    EXPECT_EQ(player_->isPlaying(), looping);
    // Looping carries the excess over: 1.75 - 1.5 = 0.25, which is frame 4. Otherwise the time
    // stays at the length and the last picture, number 23, remains.
    EXPECT_DOUBLE_EQ(player_->time(), looping ? 0.25 : 1.5);
    EXPECT_EQ(ShownNumber(), looping ? 4 : 23);
  }
}

TEST_F(VideoPlayerTest, WithoutSkippingEveryFrameIsShownHoweverLongTheFrames) {
  player_->skipOnDrop = false;
  PrepareClip();
  player_->Play();
  for (int frame = 1; frame <= 6; ++frame) {
    // Each tick is worth four frames, yet the time may advance by only one frame, 1/16 second, so
    // that no picture is passed over.
    engine_.Tick(0.25);
    EXPECT_DOUBLE_EQ(player_->time(), frame / 16.0);
    ASSERT_TRUE(SettleOnDueFrame());
    EXPECT_EQ(ShownNumber(), frame);
  }
}

TEST_F(VideoPlayerTest, SeekingShowsTheFrameDueAtTheNewTime) {
  PrepareClip();
  // Covers seeks forwards and backwards while not playing. 1.03 x 16 = 16.48 shows frame 16, and
  // 1.4999 x 16 = 23.998 still shows 23, because the number is rounded down.
  for (const double time : {1.03, 0.3, 1.4999, 0.0}) {
    player_->SetTime(time);
    ASSERT_TRUE(SettleOnDueFrame()) << time;
    EXPECT_EQ(ShownNumber(), static_cast<int>(time * 16)) << time;
  }
  player_->SetTime(0.8);
  player_->Play();
  PlayFor(0.25);
  EXPECT_DOUBLE_EQ(player_->time(), 1.05);
  EXPECT_EQ(ShownNumber(), 16);
}

TEST_F(VideoPlayerTest, PicturesGoToATargetTextureOfAnySize) {
  auto target = std::make_shared<engine::RenderTexture>(256, 192, 0);
  player_->targetTexture = target;
  PrepareClip();
  EXPECT_EQ(player_->texture(), target);
  ASSERT_NE(target->picture(), nullptr);
  // The texture holds the picture at the clip's own width of 128, although the target is 256 wide.
  EXPECT_EQ(target->picture()->width, 128) << "scaled to the texture when drawn";
  EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(VideoPlayerTest, MaterialOverrideShowsThePicturesOnTheRenderersMaterial) {
  auto* renderer = object_->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
  player_->renderMode = engine::VideoRenderMode::MaterialOverride;
  player_->targetMaterialRenderer = renderer;
  PrepareClip();
  EXPECT_EQ(renderer->material()->mainTexture(), player_->texture());
  EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(VideoPlayerTest, TheSoundTrackPlaysThroughTheAudioSourceInStepWithThePicture) {
  std::vector<float> heard;
  engine_.CreateGameObject("camera").AddComponent<engine::AudioListener>()->mixed.Add(
      [&](std::span<const float> samples, int, int) {
        heard.insert(heard.end(), samples.begin(), samples.end());
      });
  PrepareClip();
  ASSERT_TRUE(sound_->clip);
  EXPECT_EQ(sound_->clip->frequency(), 44'100);
  EXPECT_NEAR(sound_->clip->length(), 1.5, 0.01);
  // Seeking before playing checks that the audio source starts from the player's position and not
  // from the beginning of the track.
  player_->SetTime(0.5);
  player_->Play();
  EXPECT_TRUE(sound_->isPlaying());
  EXPECT_FLOAT_EQ(sound_->time(), 0.5f);
  // Also waits for the sound track to be decoded ahead of each tick, so a slow worker does not
  // disturb the tone measured below.
  PlayFor(0.5);
  EXPECT_NEAR(sound_->time(), player_->time(), 1e-4);
  const auto tone = testing_support::ReadTone(heard, 2, 0, 48'000);
  EXPECT_NEAR(tone.frequency, SampleClips::kTone, 2.0);
  // A sine wave of amplitude 0.5 has a root mean square of 0.5 / sqrt(2), about 0.354.
  EXPECT_NEAR(tone.rms, 0.5 / std::sqrt(2.0), 0.02);

  player_->Pause();
  EXPECT_FALSE(sound_->isPlaying());
  player_->Stop();
  EXPECT_EQ(sound_->time(), 0.0f);
}

TEST_F(VideoPlayerTest, WithoutAudioOutputTheSourceIsLeftAlone) {
  // The fixture has already routed track 0 to the source, so this mode has to override that
  // routing.
  player_->audioOutputMode = engine::VideoAudioOutputMode::None;
  PrepareClip();
  player_->Play();
  PlayFor(0.25);
  EXPECT_FALSE(sound_->clip);
  EXPECT_FALSE(sound_->isPlaying());
}

TEST_F(VideoPlayerTest, BadSourcesRaiseTheErrorEvent) {
  const auto junk = std::make_shared<const std::vector<std::uint8_t>>(4096, 0x33);
  // Each case changes the player's source through a function and names a piece of text that the
  // error message must contain.
  const struct {
    const char* name;
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {"missing file", [&] { UseClip("/nowhere/clip.mp4"); }, "/nowhere/clip.mp4"},
      {"not a video",
       [&] {
         UseClip("junk.mp4");
         player_->clip->bytes = junk;
       },
       "junk.mp4"},
      {"sound only", [&] { UseClip(SampleClips::Tone(".wav")); }, "no video track"},
      {"no URL",
       [&] {
         // The clip from the case before is still assigned, so the player must go by the source
         // setting and not fall back to it.
         player_->source = engine::VideoSource::Url;
         player_->url.clear();
       },
       "no URL"},
      {"nobody listening",
       [&] {
         player_->source = engine::VideoSource::Url;
         player_->url = "http://127.0.0.1:9/clip.mp4";
       },
       "127.0.0.1:9"},
  };
  SwitchOn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count restarts for each case, so the wait below ends on this case's error and not on an
    // earlier one.
    errors_ = 0;
    c.set();
    player_->Play();
    ASSERT_TRUE(Settle([this] { return errors_ > 0; }));
    EXPECT_EQ(errors_, 1);
    EXPECT_NE(lastError_.find(c.message), std::string::npos) << lastError_;
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "VideoPlayer on 'screen'"));
  }
}

}  // namespace
}  // namespace video_test
