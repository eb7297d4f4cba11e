/*
 * Drives a streamed video plane through preparing, playing, pausing, resuming and replaying, and
 * checks its buttons, scale, lift and stored copy. A test adjusts the fields of the inactive
 * plane, calls Start, then raises found and lost events or calls the methods behind the buttons.
 * Settle waits for the decoding threads without moving the virtual clock, while Run moves it by
 * fixed ticks, so positions and time windows can be checked exactly.
 */
#include "media/stream_video.h"

#include <gtest/gtest.h>

#include "content_store/records/scene_utilities.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "media_fixture.h"
#include "platform/storage/file_system.h"

namespace media_test {
namespace {

// A streamed video plane with its three buttons (the pause button with a sprite), the sample clip
// served from a file URL, under a target that is not tracked at start.
class StreamVideoTest : public MediaFixture {
 protected:
  // MakeObject returns the plane inactive, so these fields and any that a test changes are in
  // place before Start. The buttons are siblings of the plane under the content, so its scale does
  // not carry over to them.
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

  // Waits in frames of no duration, so a test's timing starts from the moment playback begins.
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
  // The player is made only once the target is found, not at start.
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
  // No frame runs between the find and these checks: a prepared video resumes inside the event
  // itself, at the very position where it stopped, although half a second passed while it was
  // paused.
  EXPECT_TRUE(Playing());
  EXPECT_NEAR(video->videoPlayer->time(), pausedAt, 1e-9);
  EXPECT_TRUE(Logged("Resuming Play content"));
}

TEST_F(StreamVideoTest, LostWhilePreparingEndsPausedAndStartsOnTheNextFound) {
  Start();
  Found();
  // No frame has run since the find, so the loss lands during preparation. Preparing still runs to
  // its end, but playback is withheld.
  Lost();
  ASSERT_TRUE(Settle([&] { return video->isPrepared; }));
  Run(0.25);
  EXPECT_FALSE(Playing());
  // isPaused stands for a pause by the user. It stays false here, which is why the next find may
  // start the video.
  EXPECT_FALSE(video->isPaused);
  Found();
  EXPECT_TRUE(Settle([&] { return Playing(); }));
}

TEST_F(StreamVideoTest, TheTwoTapPause) {
  // Looping keeps the video running through the waits below: the second stretch alone plays for
  // two seconds, longer than the clip.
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
  // One second after Play the sprite has gone dark, so this tap only opens the 1.5 second window.
  video->Pause();  // only lights the sprite
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(pauseSprite->enabled());
  Run(1.0);
  // The second tap comes 1.0 second after the first, inside the window.
  video->Pause();  // within 1.5 seconds: pauses
  EXPECT_FALSE(Playing());

  video->Play();
  Run(1.0);
  video->Pause();
  Run(1.75);  // the window has closed
  EXPECT_FALSE(video->waitingForPauseConfirmation);
  // The wait of 1.75 seconds outlasted the window, so this counts as a first tap again and the
  // video plays on.
  video->Pause();
  EXPECT_TRUE(Playing());
}

TEST_F(StreamVideoTest, AVideoPausedByTheUserStaysPausedThroughLostAndFound) {
  Start();
  FoundAndPlaying();
  // No time has passed since the start, so a single tap pauses. The find below must not undo it;
  // only Play does.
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
  // Non-square starting scales: the heights follow from the widths alone.
  plane->transform().SetLocalScale({2, 3, 1});
  video->playButton->transform().SetLocalScale({0.5f, 2, 1});
  Start();
  FoundAndPlaying();
  // The clip is 128 x 96: the plane's height becomes 2 * 96 / 128 = 1.5 whatever it was before,
  // while the button takes the inverse ratio, 0.5 * 128 / 96, about 0.67.
  EXPECT_NEAR(plane->transform().localScale().y, 2.f * 96 / 128, 1e-5);
  EXPECT_NEAR(video->playButton->transform().localScale().y, 0.5f * 128 / 96, 1e-5);
}

TEST_F(StreamVideoTest, APortraitVideoMakesThePlaneTallerAndTheButtonsFlatter) {
  video->keepAspectRatio = true;
  plane->transform().SetLocalScale({1, 1, 1});
  // The player's output texture gives the picture size: a portrait 720 x 1280.
  plane->AddComponent<engine::VideoPlayer>()->targetTexture =
      std::make_shared<engine::RenderTexture>(720, 1280);
  Start();
  FoundAndPlaying();
  // The clip itself is landscape, so a height of 1280 / 720, about 1.78, shows that the texture's
  // size decides. The buttons get the inverse, 0.5625.
  EXPECT_NEAR(plane->transform().localScale().y, 1280.f / 720, 1e-5);
  EXPECT_NEAR(video->pauseButton->transform().localScale().y, 720.f / 1280, 1e-5);
}

// Not streamed: the video is stored once under the target's name and played from there; an
// address without scheme is a file of the content server.
TEST_F(StreamVideoTest, AVideoThatIsNotStreamedIsStoredUnderItsTargetAndReused) {
  // serverPath is static and outlives the fixture, so the old value is put back at the end.
  const std::string saved = Orvanta::SceneManagement::SceneUtilities::serverPath;
  Orvanta::SceneManagement::SceneUtilities::serverPath = "http://content.test";
  const std::string url = "http://content.test/Streams/clip.mp4";
  const auto bytes = platform::ReadFileBytes(SampleClips::Video());
  ASSERT_TRUE(bytes);
  web.SetResponse(url, {.body = std::string(bytes.Value().begin(), bytes.Value().end())});
  video->videoUrl = "Streams/clip.mp4";
  video->streamVideo = false;
  Start();
  FoundAndPlaying();
  // Only the file name of the address is kept: "Streams/clip.mp4" is stored as clip.mp4 in the
  // target's folder.
  const auto stored = storage.path() / "Videos" / "page1" / "clip.mp4";
  EXPECT_TRUE(std::filesystem::exists(stored));
  EXPECT_EQ(video->videoPlayer->url, stored.string());

  // A new player prepares again: the stored file is played without a download.
  video->ResetVideo();
  engine::Destroy(video->videoPlayer.get());
  // The destroyed player is gone after this frame; without it Play would still find the old one.
  engine.Tick(kTick);
  ASSERT_FALSE(video->videoPlayer);
  video->Play();
  ASSERT_TRUE(Settle([&] { return Playing(); }));
  EXPECT_EQ(video->videoPlayer->url, stored.string());
  EXPECT_EQ(web.RequestCount(url), 1u);
  Orvanta::SceneManagement::SceneUtilities::serverPath = saved;
}

TEST_F(StreamVideoTest, ATargetNameNeverPlacesAStoredVideoOutsideTheStorageFolder) {
  // From the Videos folder, "../../" climbs to the storage folder and then to its parent, so the
  // name points at a sibling of the storage folder. Deriving it from that folder's name ties it to
  // this test's storage.
  const std::string escape = storage.path().filename().string() + "-escaped";
  imageTarget->TargetName = "../../" + escape;
  video->streamVideo = false;
  Start();
  FoundAndPlaying();
  EXPECT_EQ(video->videoPlayer->url, video->videoUrl) << "played straight from its address";
  EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "leads outside the storage folder"));
  const auto outside = storage.path().parent_path() / escape;
  EXPECT_FALSE(std::filesystem::exists(outside));
  // Removes the folder should the check above have failed; the error code keeps remove_all from
  // throwing.
  std::error_code ignored;
  std::filesystem::remove_all(outside, ignored);
}

TEST_F(StreamVideoTest, ANonLoopingVideoEndsWithTheReplayButtonAndReplaysFromTheStart) {
  Start();
  FoundAndPlaying();
  // Two seconds outlast the 1.5 second clip; the Settle that follows gives the decoder wall time
  // to report the end.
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
  // The lift takes time, so the test runs 288 ticks before it expects the final height of 0.2
  // along negative z.
  Run(4.5);
  EXPECT_NEAR(plane->transform().localPosition().z, -0.2f, 1e-4);
}

}  // namespace
}  // namespace media_test
