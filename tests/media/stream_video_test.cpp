#include "media/stream_video.h"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "media_fixture.h"

namespace media_test {
namespace {

// A streamed video plane with its three buttons (the pause button with a sprite), the sample clip
// served from a file URL, under a target that is not tracked at start.
class StreamVideoTest : public MediaFixture {
 protected:
  StreamVideoTest() {
    plane = &MakeObject("plane");
    video = plane->AddComponent<StreamVideo>();
    video->videoUrl = SampleClips::Video().string();
    video->mute = true;
    video->autoPlay = true;
    video->resumeOnFound = true;
    video->playButton = &Button("play");
    video->pauseButton = &Button("pause");
    pauseSprite = video->pauseButton->AddComponent<engine::SpriteRenderer>();
    video->resetButton = &Button("replay");
  }

  engine::GameObject& Button(const std::string& name) {
    engine::GameObject& button = engine.CreateGameObject(name);
    button.transform().SetParent(&content->transform(), false);
    return button;
  }

  void Start() {
    plane->SetActive(true);
    engine.Tick(kTick);
  }

  void Found() { listener->ImageFound.Invoke(); }
  void Lost() { listener->ImageLost.Invoke(); }
  bool Playing() const { return video->videoPlayer && video->videoPlayer->isPlaying(); }

  void FoundAndPlaying() {
    Found();
    ASSERT_TRUE(Settle([&] { return Playing(); }));
  }

  engine::GameObject* plane;
  StreamVideo* video;
  engine::SpriteRenderer* pauseSprite;
};

TEST_F(StreamVideoTest, AFoundPreparesAndPlaysALostPausesAndTheNextFoundResumes) {
  Start();
  EXPECT_TRUE(video->playButton->activeSelf());
  EXPECT_EQ(video->videoPlayer.get(), nullptr);
  FoundAndPlaying();
  EXPECT_FALSE(video->playButton->activeSelf());
  EXPECT_TRUE(video->pauseButton->activeSelf());
  Run(0.5);
  Lost();
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(Logged("Pausing Video content"));
  const double pausedAt = video->videoPlayer->time();
  Run(0.5);
  Found();
  EXPECT_TRUE(Playing());
  EXPECT_NEAR(video->videoPlayer->time(), pausedAt, 1e-9);
  EXPECT_TRUE(Logged("Resuming Play content"));
}

TEST_F(StreamVideoTest, LostWhilePreparingEndsPausedAndStartsOnTheNextFound) {
  Start();
  Found();
  Lost();
  ASSERT_TRUE(Settle([&] { return video->isPrepared; }));
  Run(0.25);
  EXPECT_FALSE(Playing());
  EXPECT_FALSE(video->isPaused);
  Found();
  EXPECT_TRUE(Settle([&] { return Playing(); }));
}

TEST_F(StreamVideoTest, TheTwoTapPause) {
  video->loopVideo = true;  // the sample lasts 1.5 seconds
  Start();
  FoundAndPlaying();
  // Within half a second of the start, the pause sprite is lit: one tap pauses.
  EXPECT_TRUE(pauseSprite->enabled());
  video->Pause();
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(video->isPaused);
  EXPECT_TRUE(video->playButton->activeSelf());

  video->Play();
  Run(1.0);
  EXPECT_FALSE(pauseSprite->enabled());
  video->Pause();  // only lights the sprite
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(pauseSprite->enabled());
  Run(1.0);
  video->Pause();  // within 1.5 seconds: pauses
  EXPECT_FALSE(Playing());

  video->Play();
  Run(1.0);
  video->Pause();
  Run(1.75);  // the window has closed
  EXPECT_FALSE(video->waitingForPauseConfirmation);
  video->Pause();
  EXPECT_TRUE(Playing());
}

TEST_F(StreamVideoTest, AVideoPausedByTheUserStaysPausedThroughLostAndFound) {
  Start();
  FoundAndPlaying();
  video->Pause();
  Lost();
  Found();
  Run(0.25);
  EXPECT_FALSE(Playing());
  video->Play();
  EXPECT_TRUE(Playing());
}

TEST_F(StreamVideoTest, WithoutResumeOnFoundAFoundNeverStartsAPreparation) {
  video->resumeOnFound = false;
  Start();
  Found();
  Run(0.25);
  EXPECT_EQ(video->videoPlayer.get(), nullptr);
  EXPECT_FALSE(video->isPreparing);
}

TEST_F(StreamVideoTest, PauseWithoutAPlayerIsLoggedOnly) {
  Start();
  video->Pause();
  EXPECT_TRUE(Logged("No video player."));
}

TEST_F(StreamVideoTest, TheAspectRatioReshapesThePlaneFromItsStartScale) {
  video->keepAspectRatio = true;
  plane->transform().SetLocalScale({2, 2, 1});
  Start();
  FoundAndPlaying();
  EXPECT_NEAR(plane->transform().localScale().y, 2.f * 96 / 128, 1e-5);
  EXPECT_NEAR(video->playButton->transform().localScale().y, 128.f / 96, 1e-5);
}

TEST_F(StreamVideoTest, ANonLoopingVideoEndsWithTheReplayButtonAndReplaysFromTheStart) {
  Start();
  FoundAndPlaying();
  Run(2.0);
  ASSERT_TRUE(Settle([&] { return video->resetButton->activeSelf(); }));
  EXPECT_FALSE(video->pauseButton->activeSelf());
  EXPECT_FALSE(Playing());
  video->Restart();
  ASSERT_TRUE(Settle([&] { return Playing(); }));
  EXPECT_LT(video->videoPlayer->time(), 0.1);
}

TEST_F(StreamVideoTest, ThePlaneLiftsOffThePageOnceReady) {
  Start();
  FoundAndPlaying();
  Run(4.5);
  EXPECT_NEAR(plane->transform().localPosition().z, -0.2f, 1e-4);
}

}  // namespace
}  // namespace media_test
