/*
 * Drives a video controller and its 3D playback controls through engine frames and checks what
 * they do while a video is prepared, played, stored, scaled or refused. A typical test gives the
 * controller a clip or an address, adds the controls, sends commands through them and lets frames
 * run until a condition holds. Which buttons are shown, read as one string, tells the state the
 * controls believe in. The tests that loop over cases share one plane, so each pass first destroys
 * the player and runs a frame.
 */
#include "media/video_controller.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_decoding.h"
#include "engine/render/render_texture.h"
#include "media/colliders_playback_controls.h"
#include "media_fixture.h"
#include "platform/storage/file_system.h"
#include "tracking/targets/target_manager.h"

namespace media_test {
namespace {

using State = VideoController::ClipState;

// A video plane with a controller and 3D controls whose buttons are children of the plane.
class VideoControllerTest : public MediaFixture {
 protected:
  VideoControllerTest() {
    plane = &MakeObject("plane");
    controller = plane->AddComponent<VideoController>();
    controller->mute = true;
    play = &Button("play");
    pause = &Button("pause");
    replay = &Button("replay");
    preparing = &Button("preparing");
  }

  // As children of the plane the buttons are stretched by its scale, so a change of the plane's
  // height has to be countered in each button's own scale.
  engine::GameObject& Button(const std::string& name) {
    engine::GameObject& button = engine.CreateGameObject(name);
    button.transform().SetParent(&plane->transform(), false);
    return button;
  }

  CollidersPlaybackControls& AddControls() {
    controls = plane->AddComponent<CollidersPlaybackControls>();
    controls->playButton = play;
    controls->pauseButton = pause;
    controls->replayButton = replay;
    controls->preparingVideoObject = preparing;
    // The plane is activated last, so whatever the controls do on activation finds the four fields
    // already filled.
    plane->SetActive(true);
    return *controls;
  }

  // Which of play, pause, replay and the indicator are shown.
  std::string Shown() const {
    std::string shown;
    // Names are joined in this fixed order, so comparing with "play" also proves that the other
    // three are hidden; two visible buttons would read "play pause".
    for (const auto* button : {play, pause, replay, preparing})
      if (button->activeSelf()) shown += (shown.empty() ? "" : " ") + button->name();
    return shown;
  }

  engine::GameObject* plane;
  VideoController* controller;
  // Null until AddControls runs. The looping tests check it so that a later case reuses the
  // controls instead of adding a second component.
  CollidersPlaybackControls* controls = nullptr;
  engine::GameObject *play, *pause, *replay, *preparing;
};

TEST_F(VideoControllerTest, CommandsGivenWhilePreparingAreCarriedOutWhenItEnds) {
  struct Case {
    const char* name;
    // Commands called in this order between the start and the end of the preparation.
    std::vector<void (CollidersPlaybackControls::*)()> whilePreparing;
    bool playing;
    const char* shown;
  };
  const Case cases[] = {
      {"play alone", {}, true, "pause"},
      {"pause", {&CollidersPlaybackControls::Pause}, false, "pause"},
      {"pause then play: the last wins",
       {&CollidersPlaybackControls::Pause, &CollidersPlaybackControls::Play},
       true,
       "pause"},
      {"stop", {&CollidersPlaybackControls::Stop}, false, "pause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings every case back to an unprepared video. In the first pass nothing has been prepared
    // yet, so the call must accept that too.
    controller->DestroyPlayer();
    engine.Tick(kTick);
    controller->videoToPlay = SampleClip();
    if (!controls) AddControls();
    EXPECT_EQ(Shown(), "play");
    controls->Play();
    EXPECT_TRUE(controls->startedPrepare);
    EXPECT_EQ(Shown(), "preparing");
    for (auto command : c.whilePreparing) (controls->*command)();
    // startedPrepare falls back to false when the preparation ends; without that the checks below
    // would have no meaning, hence the assertion.
    ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
    engine::VideoPlayer* player = controller->VideoPlayer();
    if (c.playing) {
      EXPECT_TRUE(Settle([&] { return player->isPlaying(); }));
    } else {
      // A player that stays still gives no event to wait for, so a quarter of a second is run
      // before looking.
      Run(0.25);
      EXPECT_FALSE(player->isPlaying());
    }
    // The end of a preparation shows "playing" whatever command is carried out after it.
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(VideoControllerTest, ControlsShowTheStateOfTheirVideo) {
  AddControls();
  controller->videoToPlay = SampleClip();
  int prepared = 0;
  // Counts how often the event is raised; the counter must stay at 1 through all later commands of
  // this test.
  controller->videoPlayerPrepared.Add([&] { ++prepared; });
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(Shown(), "pause");
  controls->Pause();
  EXPECT_EQ(Shown(), "play");
  EXPECT_FALSE(controller->VideoPlayer()->isPlaying());
  controls->Replay();
  EXPECT_EQ(Shown(), "pause");
  EXPECT_TRUE(controller->VideoPlayer()->isPlaying());
  controls->Stop();
  EXPECT_EQ(Shown(), "play");
  // A value the controls do not know is logged and leaves the buttons as they were, here still
  // "play" from the Stop above.
  controls->SetState(static_cast<State>(6));
  EXPECT_TRUE(Logged("VideoControls State not recognized"));
  EXPECT_EQ(Shown(), "play");
  controls->SetState(State::Ended);
  EXPECT_EQ(Shown(), "replay");

  // A second play of a prepared video prepares nothing again and raises nothing.
  controls->Play();
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoControllerTest,
       ThePlayerDestroyedByTheRegisterIsMadeAgainAndRegisteredUnderANewNumber) {
  // The manager exists before the first preparation, so the player can be registered as soon as it
  // is made.
  auto* manager = engine.CreateGameObject("targets").AddComponent<TargetManager>();
  AddControls();
  controller->videoToPlay = SampleClip();
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  EXPECT_EQ(manager->videosCount, 1);
  controller->DestroyPlayer();
  EXPECT_EQ(Shown(), "play");
  EXPECT_EQ(controller->VideoPlayer(), nullptr);
  engine.Tick(kTick);
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  EXPECT_TRUE(controller->IsPrepared());
  // Destroying a player does not lower the count. Numbers start at 0, so the second registration
  // is logged as number 1 and brings the count to 2.
  EXPECT_EQ(manager->videosCount, 2);
  EXPECT_TRUE(Logged("Added videoPlayer number 1"));
}

TEST_F(VideoControllerTest, AVideoThatIsNotStreamedIsStoredOnceUnderItsTargetAndPlayedFromThere) {
  const std::string url = "http://videos.test/media/clip.mp4";
  const auto bytes = platform::ReadFileBytes(SampleClips::Video());
  ASSERT_TRUE(bytes);
  // The body is built from an iterator range, so zero bytes inside the video do not cut it short.
  web.SetResponse(url, {.body = std::string(bytes.Value().begin(), bytes.Value().end())});
  controller->videoUrl = url;
  controller->streamVideo = false;
  AddControls();
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  // The path is made of the Videos folder, a folder for the target and the last segment of the
  // address.
  const auto stored = storage.path() / "Videos" / "page1" / "clip.mp4";
  EXPECT_TRUE(std::filesystem::exists(stored));
  EXPECT_EQ(controller->VideoPlayer()->url, stored.string());
  EXPECT_TRUE(controller->IsPrepared());

  controller->DestroyPlayer();
  engine.Tick(kTick);
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  EXPECT_TRUE(controller->IsPrepared());
  // Two preparations but one request: the second found the file the first had stored.
  EXPECT_EQ(web.RequestCount(url), 1u);
}

// The target name comes from a server document: one that would lead the stored video out of the
// storage folder stores nothing; the video plays straight from its address.
TEST_F(VideoControllerTest, ATargetNameNeverPlacesAStoredVideoOutsideTheStorageFolder) {
  // The address is a local file, so the video can still play directly when storing is refused, and
  // any web request would be a mistake.
  const std::string url = SampleClips::Video().string();
  // The name is derived from the storage folder's own, and both cases resolve to it beside that
  // folder. From Videos, "../../x" climbs out of Videos and out of storage; in "a/../../../x/b"
  // the first ".." only cancels "a", so it ends under the same x.
  const std::string escape = storage.path().filename().string() + "-escaped";
  for (const std::string& name :
       std::vector<std::string>{"../../" + escape, "a/../../../" + escape + "/b"}) {
    SCOPED_TRACE(name);
    controller->DestroyPlayer();
    engine.Tick(kTick);
    imageTarget->TargetName = name;
    controller->videoUrl = url;
    controller->streamVideo = false;
    if (!controls) AddControls();
    controls->Play();
    ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
    EXPECT_TRUE(controller->IsPrepared());
    EXPECT_EQ(controller->VideoPlayer()->url, url);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "leads outside the storage folder"));
    // Emptied so that the next case has to produce its own warning.
    log->Clear();
  }
  const auto outside = storage.path().parent_path() / escape;
  EXPECT_FALSE(std::filesystem::exists(outside));
  std::error_code ignored;
  // Clears up if the check above failed. The error code overload reports a failing removal there
  // instead of throwing.
  std::filesystem::remove_all(outside, ignored);
  EXPECT_TRUE(web.requests().empty()) << "nothing is downloaded to be stored";
}

TEST_F(VideoControllerTest, AFailedDownloadKeepsThePreparationWaiting) {
  controller->videoUrl = "http://videos.test/missing.mp4";
  controller->streamVideo = false;
  AddControls();
  int prepared = 0;
  controller->videoPlayerPrepared.Add([&] { ++prepared; });
  controls->Play();
  // No response was set for this address. A full second of frames shows that the failure neither
  // ends the preparation nor raises the event.
  Run(1.0);
  EXPECT_TRUE(controls->startedPrepare);
  EXPECT_EQ(prepared, 0);
  EXPECT_EQ(Shown(), "preparing");
}

TEST_F(VideoControllerTest, AVideoThatDoesNotDecodeFailsWithAnErrorInsteadOfWaitingForever) {
  // 5000 equal bytes are no video, yet making the clip succeeds; the fault shows only when the
  // player tries to open it.
  auto clip = engine::MakeVideoClip("broken.mp4", std::vector<std::uint8_t>(5000, 0x5a), {});
  ASSERT_TRUE(clip);
  controller->videoToPlay = clip.Value();
  AddControls();
  int prepared = 0;
  controller->videoPlayerPrepared.Add([&] { ++prepared; });
  controls->Play();
  ASSERT_TRUE(Settle([&] { return controller->HasFailed(); }));
  EXPECT_FALSE(controller->IsPrepared());
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(Logged("The video broken.mp4 of content cannot play: Cannot open broken.mp4"))
      << testing::PrintToString(log->Messages(platform::LogLevel::Error));
}

TEST_F(VideoControllerTest, ThePlaneKeepsTheVideosAspectRatioAndTheButtonsTheirShape) {
  struct Case {
    const char* name;
    int textureWidth, textureHeight;  // 0: the player's own texture, of the clip's 128 x 96
    engine::Vector3 start, plane;
    float buttonHeight;  // of a button of scale (0.2, 0.2, 1), or `buttonStart`
    engine::Vector3 buttonStart = {0.2f, 0.2f, 1};
  };
  // The plane keeps its width and takes height = width x texture height / texture width: 2 x 96 /
  // 128 = 1.5. A button's height is its width times the inverse ratio, 0.2 x 128 / 96 = 0.267, so
  // on the plane it measures 0.4 by 0.4 and stays square. The last case shows that starting
  // heights play no part.
  const Case cases[] = {
      {"the clip, landscape", 0, 0, {2, 2, 1}, {2, 1.5f, 1}, 0.2f * 128 / 96},
      {"1920 x 1080", 1920, 1080, {1, 1, 1}, {1, 0.5625f, 1}, 0.2f * 1920 / 1080},
      {"portrait 720 x 1280", 720, 1280, {1, 1, 1}, {1, 1280.f / 720, 1}, 0.2f * 720 / 1280},
      {"non-square starting scales: heights follow the widths",
       0,
       0,
       {2, 0.5f, 1},
       {2, 1.5f, 1},
       0.3f * 128 / 96,
       {0.3f, 0.1f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also removes a player that the previous case gave its own texture, whose size could
    // otherwise carry over into the last case.
    controller->DestroyPlayer();
    engine.Tick(kTick);
    plane->transform().SetLocalScale(c.start);
    for (auto* button : {play, pause, replay}) button->transform().SetLocalScale(c.buttonStart);
    controller->keepAspectRatio = true;
    controller->videoToPlay = SampleClip();
    // The player is added before Play, so the controller meets one that already has a target
    // texture and takes the ratio from it instead of from the clip.
    if (c.textureWidth) {
      auto* player = plane->AddComponent<engine::VideoPlayer>();
      player->targetTexture =
          std::make_shared<engine::RenderTexture>(c.textureWidth, c.textureHeight);
    }
    if (!controls) AddControls();
    controls->Play();
    ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
    const engine::Vector3 scale = plane->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.plane.x);
    EXPECT_NEAR(scale.y, c.plane.y, 1e-5);
    EXPECT_NEAR(play->transform().localScale().y, c.buttonHeight, 1e-5);
    EXPECT_NEAR(replay->transform().localScale().y, c.buttonHeight, 1e-5);
  }
}

TEST_F(VideoControllerTest, ControlsWithoutAControllerRemoveThemselves) {
  engine::GameObject& bare = MakeObject("bare");
  bare.AddComponent<BasicPlaybackControls>();
  bare.SetActive(true);
  engine.Tick(kTick);
  EXPECT_TRUE(Logged("No video controller available. Cannot enable playback controls."));
  EXPECT_EQ(bare.GetComponent<PlaybackControls>(), nullptr);
}

TEST_F(VideoControllerTest, TheEndOfAVideoThatDoesNotLoopStopsIt) {
  AddControls();
  controller->videoToPlay = SampleClip();
  controls->Play();
  ASSERT_TRUE(Settle([&] { return !controls->startedPrepare; }));
  engine::VideoPlayer* player = controller->VideoPlayer();
  EXPECT_TRUE(player->isPlaying());
  // The two runs bracket the end of the clip: it still plays after one second and stops once the
  // second has passed, with Settle allowing further frames.
  Run(1.0);
  EXPECT_TRUE(player->isPlaying());
  Run(1.0);
  EXPECT_TRUE(Settle([&] { return !player->isPlaying(); }));
  // Stopping at the end leaves the buttons as they were during playback.
  EXPECT_EQ(Shown(), "pause");
}

}  // namespace
}  // namespace media_test
