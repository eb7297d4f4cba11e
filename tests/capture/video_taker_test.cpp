// The simple record toggle over a parent's replay camera, and the microphone permission button.
#include "capture/video_taker.h"

#include <gtest/gtest.h>

#include <memory>

#include "capture/replay_cam.h"
#include "capture/request_microphone_permission.h"
#include "engine/audio/audio_listener.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "support/listed_microphones.h"
#include "support/pushed_microphone.h"
#include "support/recording_mp4_recorder.h"
#include "support/recording_permissions.h"

namespace {

// A replay camera on a parent of the toggle, which carries its sound source, the timer text and
// the red dot; recorders that write nothing; one microphone. No graphics: no frames are drawn.
class VideoTakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    microphones.devices = {microphone};
    engine = std::make_unique<engine::Engine>(
        platform::Services{.recorders = &recorders, .microphones = &microphones});
    engine->screen().SetResolution(360, 640);
    auto& camera = engine->CreateGameObject("camera");
    camera.AddComponent<engine::AudioListener>();
    replay = camera.AddComponent<ReplayCam>();
    auto& button = engine->CreateGameObject("record");
    button.transform().SetParent(&camera.transform(), false);
    source = button.AddComponent<engine::AudioSource>();
    taker = button.AddComponent<VideoTaker>();
    taker->timerText = engine->CreateGameObject("timer").AddComponent<engine::Text>();
    taker->redDot = engine->CreateGameObject("dot").AddComponent<engine::Image>();
    taker->startSound = engine::AudioClip::Create("start", 4800, 1, 48000);
    taker->stopSound = engine::AudioClip::Create("stop", 4800, 1, 48000);
    engine->RunFrames(1);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::RecordingMp4RecorderFactory recorders;
  platform::ListedMicrophones microphones;
  std::shared_ptr<platform::PushedMicrophone> microphone =
      std::make_shared<platform::PushedMicrophone>();
  std::unique_ptr<engine::Engine> engine;
  ReplayCam* replay = nullptr;
  engine::AudioSource* source = nullptr;
  VideoTaker* taker = nullptr;
};

TEST_F(VideoTakerTest, TheToggleRecordsThroughTheReplayCameraAndShowsTheTimeInsteadOfTheDot) {
  EXPECT_FALSE(taker->timerText->enabled());
  EXPECT_TRUE(taker->redDot->enabled());

  taker->StartStopVideoRecording();
  EXPECT_TRUE(replay->isRecording());
  EXPECT_EQ(source->clip, taker->startSound);
  EXPECT_TRUE(source->isPlaying());
  // Shown from the first frame of the recording, the dot hidden.
  EXPECT_EQ(taker->timerText->text(), "0:00");
  EXPECT_TRUE(taker->timerText->enabled());
  EXPECT_FALSE(taker->redDot->enabled());
  ASSERT_EQ(recorders.made.size(), 1u);
  // The screen's size, with the in-game sound.
  EXPECT_EQ(recorders.made[0]->settings.width, 360);
  EXPECT_EQ(recorders.made[0]->settings.height, 640);
  EXPECT_EQ(recorders.made[0]->settings.sampleRate, 48000);

  // 65.4 s in all: 1:05.
  engine->RunFor(65.4 - 1.0 / 60, 1.0 / 60);
  EXPECT_EQ(taker->timerText->text(), "1:05");
  EXPECT_GT(recorders.made[0]->samples, 0u);
  taker->StartStopVideoRecording();
  EXPECT_FALSE(replay->isRecording());
  EXPECT_TRUE(recorders.made[0]->disposed);
  // The file lasts until the stop, however late its last frame came.
  ASSERT_TRUE(recorders.made[0]->heldUntil);
  EXPECT_NEAR(static_cast<double>(*recorders.made[0]->heldUntil) / 1e9, 65.4, 1.0 / 30);
  EXPECT_EQ(source->clip, taker->stopSound);
  EXPECT_TRUE(log->Contains("Replay written to recording_1.mp4"));
  EXPECT_EQ(replay->lastRecording(), "recording_1.mp4");
  // The routine notices the stop at its next frame.
  EXPECT_TRUE(taker->timerText->enabled());
  engine->RunFrames(1);
  EXPECT_FALSE(taker->timerText->enabled());
  EXPECT_TRUE(taker->redDot->enabled());
}

TEST_F(VideoTakerTest, TenMinutesReadTenZeroZero) {
  taker->StartStopVideoRecording();
  // Steps of 1/64 s add up without rounding: the ten minutes are reached, not missed by a hair.
  engine->RunFor(600, 1.0 / 64);
  EXPECT_EQ(taker->timerText->text(), "10:00");
}

TEST_F(VideoTakerTest, TheReplayCameraRecordsTheMicrophoneWhenAskedAndItsOwnFrameSize) {
  replay->recordMicrophone = true;
  replay->width = 240;
  replay->height = 427;  // H.264 wants even sizes
  replay->StartRecording();
  EXPECT_TRUE(microphone->isRecording());
  ASSERT_EQ(recorders.made.size(), 1u);
  EXPECT_EQ(recorders.made[0]->settings.width, 240);
  EXPECT_EQ(recorders.made[0]->settings.height, 426);
  engine->RunFor(0.5, 1.0 / 30);
  EXPECT_EQ(recorders.made[0]->samples, 0u);  // the in-game sound is not heard
  microphone->Push(std::vector<float>(960, 0.5f));
  EXPECT_EQ(recorders.made[0]->samples, 960u);
  replay->StopRecording();
  EXPECT_FALSE(microphone->isRecording());

  // Without a microphone it records without sound.
  microphones.devices.clear();
  replay->StartRecording();
  EXPECT_EQ(recorders.made[1]->settings.sampleRate, 0);
  EXPECT_TRUE(log->Contains("ReplayCam records without sound: no microphone"));
  replay->StopRecording();
}

TEST_F(VideoTakerTest, WithoutAReplayCameraAboveItTheToggleSaysSoAndOnlyCounts) {
  auto& lone = engine->CreateGameObject("lone");
  auto* alone = lone.AddComponent<VideoTaker>();
  engine->RunFrames(1);
  EXPECT_TRUE(log->Contains("VideoTaker on lone finds no ReplayCam above it"));
  alone->StartStopVideoRecording();
  EXPECT_TRUE(alone->recording());
  EXPECT_TRUE(recorders.made.empty());
  alone->StartStopVideoRecording();
  EXPECT_FALSE(alone->recording());
}

// The button always asks, even when the microphone is granted already, and logs a refusal only.
TEST(RequestMicrophonePermissionTest, AlwaysAsksAndLogsAnythingButAGrant) {
  const std::pair<platform::PermissionStatus, const char*> cases[] = {
      {platform::PermissionStatus::Granted, nullptr},
      {platform::PermissionStatus::Denied, "Permission state: Denied"},
      {platform::PermissionStatus::ShouldAsk, "Permission state: ShouldAsk"}};
  for (const auto& [answer, line] : cases) {
    auto log = std::make_shared<platform::CaptureLogSink>();
    platform::ScopedLogSink scope(log);
    platform::RecordingPermissions permissions;
    const std::string microphone(platform::kMicrophonePermission);
    permissions.states[microphone] = platform::PermissionStatus::Granted;
    permissions.answersOnRequest[microphone] = answer;
    engine::Engine engine(platform::Services{.permissions = &permissions});
    auto* button = engine.CreateGameObject("ask").AddComponent<RequestMicrophonePermission>();
    button->RequestMicPermission();
    EXPECT_TRUE(permissions.checks.empty());
    ASSERT_EQ(permissions.requests.size(), 1u);
    EXPECT_EQ(permissions.requests[0], std::vector<std::string>{microphone});
    if (line)
      EXPECT_TRUE(log->Contains(line));
    else
      EXPECT_TRUE(log->Records().empty());
  }
}

}  // namespace
