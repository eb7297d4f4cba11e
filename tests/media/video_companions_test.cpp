/*
 * Tests the components that accompany a video: the time display, the recorder's sound setting,
 * playback controls with their target listener, and the rising plane with its shadow. Apart from
 * the pure time formatting, tests assemble an inactive plane, activate it, and then signal the
 * target through the image target's events, the listener's events or the listener's Found and
 * Lost. Companions look for a controller on their own object, which is why planes get a
 * VideoController even where no video is played.
 */
#include <gtest/gtest.h>

#include "engine/reflection/type_registry.h"
#include "media/colliders_playback_controls.h"
#include "media/video_audio_type_setter.h"
#include "media/video_event_listener.h"
#include "media/video_plane_animation.h"
#include "media/video_player_timer.h"
#include "media_fixture.h"

namespace media_test {
namespace {

// Fractions are cut, not rounded: 61.9 gives 01:01. Hours appear only from 3600 seconds on, so
// 3599 is 59:59 and 3723 = 3600 + 2 * 60 + 3 is 01:02:03.
TEST(VideoPlayerTimerTest, PrettyTimeFormat) {
  const std::pair<double, const char*> cases[] = {
      {0, "00:00"},       {61.9, "01:01"},    {59 * 60 + 59, "59:59"},
      {3600, "01:00:00"}, {3723, "01:02:03"}, {36000, "10:00:00"},
  };
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(VideoPlayerTimer::PrettyTimeFormat(seconds), text) << seconds;
}

// The recorder as the setter sees it: a scene type with ChangeAudioType(int).
class FakeVideoManager : public engine::Component {
 public:
  FakeVideoManager() : Component(false) {}
  // Starts at a value the setter is not expected to send, so that "not called yet" differs from
  // the 0 sent on a loss.
  int audioType = -1;
  void ChangeAudioType(int type) { audioType = type; }
};

class VideoCompanionsTest : public MediaFixture {
 protected:
  // Registers the fake under the name "VideoManager", with its operation, once before the suite's
  // first test, so that it can be found by name rather than by C++ type.
  static void SetUpTestSuite() {
    engine::TypeRegistry::Instance()
        .Register<FakeVideoManager>("VideoManager")
        .Operation("ChangeAudioType", &FakeVideoManager::ChangeAudioType);
  }
};

TEST_F(VideoCompanionsTest, TheRecordersSoundFollowsTheTarget) {
  auto* manager = engine.CreateGameObject("recorder").AddComponent<FakeVideoManager>();
  engine::GameObject& object = MakeObject("video");
  auto* setter = object.AddComponent<VideoAudioTypeSetter>();
  setter->audioType = VideoAudioTypeSetter::AudioType::all;
  // With this off, the first tick must leave the recorder alone; only the target's events change
  // it.
  setter->setOnStart = false;
  object.SetActive(true);
  engine.Tick(kTick);
  EXPECT_EQ(manager->audioType, -1);
  // Raised on the image target, not on the listener: a find sends 3 for "all", a loss sends 0.
  imageTarget->TargetFound.Raise(nullptr);
  EXPECT_EQ(manager->audioType, 3);
  imageTarget->TargetLost.Raise(nullptr);
  EXPECT_EQ(manager->audioType, 0);
}

TEST_F(VideoCompanionsTest, FoundAgainWithoutAutoResumeKeepsTheVideoPausedWithThePlayButton) {
  engine::GameObject& plane = MakeObject("plane");
  auto* controller = plane.AddComponent<VideoController>();
  controller->mute = true;
  controller->videoToPlay = SampleClip();
  controller->loopVideo = true;
  auto* controls = plane.AddComponent<CollidersPlaybackControls>();
  engine::GameObject& play = engine.CreateGameObject("play");
  controls->playButton = &play;
  plane.AddComponent<VideoEventListener>();
  plane.SetActive(true);
  engine.Tick(kTick);
  // Started by hand, since autoResume is left at its default. The later find must then bring back
  // the play button instead of the picture.
  controls->Play();
  ASSERT_TRUE(
      Settle([&] { return controller->VideoPlayer() && controller->VideoPlayer()->isPlaying(); }));
  EXPECT_FALSE(play.activeSelf());
  listener->ImageLost.Invoke();
  EXPECT_FALSE(controller->VideoPlayer()->isPlaying());
  listener->ImageFound.Invoke();
  Run(0.25);
  EXPECT_FALSE(controller->VideoPlayer()->isPlaying());
  EXPECT_TRUE(play.activeSelf());
}

// Content that arrives while its target is lost (the page was lost while it loaded): the next
// find starts the video, whether or not later finds resume it, so that whoever waits for the
// video to be prepared (the content loader) is not left waiting.
TEST_F(VideoCompanionsTest, AVideoThatArrivesWhileItsTargetIsLostStartsOnTheNextFind) {
  // Each pass builds its own plane against the same listener, and the fixture's target has not
  // been found when the first one arrives.
  for (const bool autoResume : {false, true}) {
    SCOPED_TRACE(autoResume ? "auto-resuming" : "not auto-resuming");
    engine::GameObject& plane = MakeObject(autoResume ? "resuming" : "plane");
    auto* controller = plane.AddComponent<VideoController>();
    controller->mute = true;
    controller->videoToPlay = SampleClip();
    plane.AddComponent<VideoEventListener>()->autoResume = autoResume;
    plane.SetActive(true);
    // Sixteen ticks give a wrongly started preparation time to show.
    Run(0.25);
    EXPECT_FALSE(controller->IsPrepared()) << "nothing is prepared while the target is lost";
    listener->Found(nullptr);
    ASSERT_TRUE(Settle([&] { return controller->IsPrepared(); }));
    EXPECT_TRUE(controller->VideoPlayer()->isPlaying());
    listener->Lost(nullptr);
    EXPECT_FALSE(controller->VideoPlayer()->isPlaying());
    // Removed before the next pass, so that the old plane no longer answers the shared listener.
    // The loss just before it leaves the target lost again, as that pass requires.
    engine::Destroy(&plane);
    engine.Tick(kTick);
  }
}

TEST_F(VideoCompanionsTest, AListenerWithoutControlsMakesBasicOnesAndPlaysOnATargetAlreadyFound) {
  engine::GameObject& plane = MakeObject("plane");
  auto* controller = plane.AddComponent<VideoController>();
  controller->mute = true;
  controller->videoToPlay = SampleClip();
  auto* events = plane.AddComponent<VideoEventListener>();
  events->autoResume = true;
  // Found is called before the plane is active, so no event reaches it later. The plane has to
  // read the listener's state when it starts.
  listener->Found(nullptr);
  plane.SetActive(true);
  engine.Tick(kTick);
  EXPECT_TRUE(Logged("No playback controls available. Creating simple playback controls."));
  EXPECT_NE(plane.GetComponent<BasicPlaybackControls>(), nullptr);
  EXPECT_TRUE(
      Settle([&] { return controller->VideoPlayer() && controller->VideoPlayer()->isPlaying(); }));
}

TEST_F(VideoCompanionsTest, ThePlaneRisesToItsHeightAndTheShadowGrows) {
  engine::GameObject& plane = MakeObject("plane");
  plane.AddComponent<VideoController>();
  engine::GameObject& shadow = engine.CreateGameObject("shadow");
  shadow.transform().SetParent(&plane.transform(), false);
  shadow.transform().SetLocalScale({1, 1, 1});
  // Starts hidden, so that its being active later shows that the animation switched it on.
  shadow.SetActive(false);
  auto* animation = plane.AddComponent<VideoPlaneAnimation>();
  animation->shadowPlane = &shadow;
  plane.SetActive(true);
  engine.Tick(kTick);
  // No content loader above: the movement begins as soon as the plane starts.
  engine.Tick(kTick);
  // By now the plane must have left zero but not yet passed a twentieth of its 0.2 rise.
  engine.Tick(kTick);
  // Eased in: the first frames barely move it.
  EXPECT_TRUE(shadow.activeSelf());
  EXPECT_LT(plane.transform().localPosition().z, 0.f);
  EXPECT_GT(plane.transform().localPosition().z, -0.01f);
  // Rounds to 262 ticks, about 4.09 seconds, by which the movement has to be complete.
  Run(4.1);
  EXPECT_NEAR(plane.transform().localPosition().z, -0.2f, 1e-4);
  EXPECT_NEAR(shadow.transform().localScale().x, 1.17f, 1e-4);
  // The shadow is a child of the plane, so its 0.21 is measured from the plane: at unit scale it
  // lies 0.01 behind the page's zero while the plane stands at -0.2.
  EXPECT_NEAR(shadow.transform().localPosition().z, 0.21f, 1e-4);
}

TEST_F(VideoCompanionsTest, CompanionsWithoutAControllerRemoveThemselves) {
  engine::GameObject& bare = MakeObject("bare");
  bare.AddComponent<VideoEventListener>();
  bare.AddComponent<VideoPlaneAnimation>();
  bare.SetActive(true);
  engine.Tick(kTick);
  // The second frame lets the removals asked for during start take effect.
  engine.Tick(kTick);
  EXPECT_EQ(bare.GetComponent<VideoEventListener>(), nullptr);
  EXPECT_EQ(bare.GetComponent<VideoPlaneAnimation>(), nullptr);
  // One warning from each companion; the exact count also fails the test on any further warning.
  EXPECT_EQ(log->Messages(platform::LogLevel::Warning).size(), 2u);
}

}  // namespace
}  // namespace media_test
