// VideoManager's sound: what each mode attaches, what a missing microphone or listener leaves
// out, the microphone permission, and that a stop ends the source the recording started with.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capture/video_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "support/listed_microphones.h"
#include "support/pushed_microphone.h"
#include "support/recording_mp4_recorder.h"
#include "support/recording_permissions.h"
#include "tracking/listeners/screen_recording_state.h"

namespace {

using AudioType = VideoManager::AudioType;

// A 1080 x 2340 screen without graphics (no frames are drawn), one listener, one microphone.
class VideoManagerSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    microphones.devices = {microphone};
    engine = std::make_unique<engine::Engine>(platform::Services{
        .permissions = &permissions, .recorders = &recorders, .microphones = &microphones});
    engine->screen().SetResolution(1080, 2340);
    listener = engine->CreateGameObject("camera").AddComponent<engine::AudioListener>();
    manager = engine->CreateGameObject("capture").AddComponent<VideoManager>();
    manager->replayVideo = false;
    manager->OnCaptureEnd.AddListener([this] { ++captureEnds; });
    engine->RunFrames(1);
  }
  const platform::RecordingMp4RecorderFactory::Made& Last() const { return *recorders.made.back(); }
  void PushVoice() {
    const std::vector<float> voice(960, 0.25f);
    microphone->Push(voice);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::RecordingPermissions permissions;
  platform::RecordingMp4RecorderFactory recorders;
  platform::ListedMicrophones microphones;
  std::shared_ptr<platform::PushedMicrophone> microphone =
      std::make_shared<platform::PushedMicrophone>("voice");
  std::unique_ptr<engine::Engine> engine;
  engine::AudioListener* listener = nullptr;
  VideoManager* manager = nullptr;
  int captureEnds = 0;
};

TEST_F(VideoManagerSoundTest, EachModeAttachesItsSourceAtTheEnginesRateAndChannels) {
  struct Case {
    AudioType mode;
    bool withMicrophone;
    int sampleRate, channels;
    bool microphoneStarted, hearsGame, hearsVoice;
    const char* attached;
  } cases[] = {
      {AudioType::noAudio, true, 0, 0, false, false, false, "noAudio"},
      {AudioType::inGameAudio, true, 48000, 2, false, true, false, "inGameAudio"},
      {AudioType::microphoneAudio, true, 48000, 2, true, false, true, "microphoneAudio"},
      {AudioType::all, true, 48000, 2, true, true, true, "all"},
      // Without a microphone: no sound track at all, or the in-game sound alone.
      {AudioType::microphoneAudio, false, 0, 0, false, false, false, "noAudio"},
      {AudioType::all, false, 48000, 2, false, true, false, "inGameAudio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(VideoManager::AudioTypeName(c.mode) +
                 std::string(c.withMicrophone ? "" : " without a microphone"));
    microphones.devices.clear();
    if (c.withMicrophone) microphones.devices.push_back(microphone);
    const int startsBefore = microphone->starts;
    manager->ChangeAudioType(c.mode);
    manager->StartRecording();
    ASSERT_TRUE(manager->isRecording);
    EXPECT_EQ(Last().settings.width, 720);
    EXPECT_EQ(Last().settings.height, 1560);
    EXPECT_EQ(Last().settings.sampleRate, c.sampleRate);
    EXPECT_EQ(Last().settings.channelCount, c.channels);
    EXPECT_EQ(Last().settings.keyFrameInterval, 2);
    EXPECT_EQ(Last().settings.bitRate, 4'000'000);
    EXPECT_TRUE(log->Contains(std::string("Recording 720x1560 at 30 fps with ") + c.attached));
    EXPECT_EQ(microphone->starts - startsBefore, c.microphoneStarted ? 1 : 0);
    if (c.microphoneStarted) {
      EXPECT_EQ(microphone->sampleRate_, 48000);
      EXPECT_EQ(microphone->channels_, 2);
    }

    // A second of frames (the listener mixes the in-game sound) and a buffer of the voice.
    engine->RunFor(1.0, 1.0 / 30);
    const std::size_t gameSamples = Last().samples;
    PushVoice();
    const std::size_t voiceSamples = Last().samples - gameSamples;
    EXPECT_EQ(gameSamples > 0, c.hearsGame && !c.hearsVoice);
    // The mixer delivers only what both sources have heard: the voice lets the game through.
    EXPECT_EQ(voiceSamples > 0, c.hearsVoice);
    manager->StopRecording();
    EXPECT_FALSE(manager->isRecording);
    EXPECT_FALSE(microphone->isRecording());
    EXPECT_TRUE(Last().disposed);
    log->Clear();
  }
  EXPECT_EQ(captureEnds, static_cast<int>(std::size(cases)));
}

TEST_F(VideoManagerSoundTest, SamplesAreStampedWithTheRecordingsClock) {
  engine->RunFor(2.0, 1.0 / 30);  // the clock starts with the recording, not the engine
  manager->ChangeAudioType(AudioType::microphoneAudio);
  manager->StartRecording();
  PushVoice();
  engine->RunFor(0.5, 1.0 / 30);
  PushVoice();
  manager->StopRecording();
  ASSERT_EQ(Last().sampleStamps.size(), 2u);
  EXPECT_NEAR(Last().sampleStamps[0] / 1e9, 0.0, 0.001);
  EXPECT_NEAR(Last().sampleStamps[1] / 1e9, 0.5, 0.001);
}

// Buffers of 10 ms handed over unevenly (one late, then one at once) are laid end to end.
TEST_F(VideoManagerSoundTest, SoundHandedOverUnevenlyStaysContinuous) {
  manager->ChangeAudioType(AudioType::microphoneAudio);
  manager->StartRecording();
  PushVoice();
  engine->RunFrames(1);  // 16.7 ms later
  PushVoice();
  PushVoice();
  manager->StopRecording();
  EXPECT_EQ(Last().sampleStamps, (std::vector<std::int64_t>{0, 10'000'000, 20'000'000}));
}

// The sound may be switched while recording (a target with its own video found or lost): the
// stop ends the source attached at the start, before the recorder finishes the file.
TEST_F(VideoManagerSoundTest, AStopEndsTheSourceTheRecordingStartedWith) {
  struct Case {
    AudioType startedWith, switchedTo;
  } cases[] = {{AudioType::all, AudioType::noAudio},
               {AudioType::microphoneAudio, AudioType::inGameAudio},
               {AudioType::inGameAudio, AudioType::microphoneAudio}};
  for (const Case& c : cases) {
    SCOPED_TRACE(VideoManager::AudioTypeName(c.startedWith));
    bool microphoneRunningAtDispose = true;
    recorders.onDispose = [&] { microphoneRunningAtDispose = microphone->isRecording(); };
    const int startsBefore = microphone->starts;
    manager->ChangeAudioType(c.startedWith);
    manager->StartRecording();
    manager->ChangeAudioType(c.switchedTo);
    engine->RunFor(0.2, 1.0 / 30);
    manager->StopRecording();
    EXPECT_FALSE(microphoneRunningAtDispose);
    const bool microphoneUsed = c.startedWith != AudioType::inGameAudio;
    EXPECT_EQ(microphone->starts - startsBefore, microphoneUsed ? 1 : 0);
    // Nothing of the in-game sound reaches a finished recording.
    const std::size_t committed = Last().samples;
    engine->RunFor(0.2, 1.0 / 30);
    EXPECT_EQ(Last().samples, committed);
  }
}

TEST_F(VideoManagerSoundTest, TheMicrophoneIsAskedForFirstAndARefusalOnlyLogged) {
  manager->ChangeAudioType(AudioType::inGameAudio);
  manager->StartRecording();
  manager->StopRecording();
  EXPECT_TRUE(permissions.checks.empty());  // in-game sound needs no microphone

  // Refused: logged, and the recording goes on with what the microphone delivers.
  permissions.answersOnRequest[std::string(platform::kMicrophonePermission)] =
      platform::PermissionStatus::Denied;
  manager->ChangeAudioType(AudioType::microphoneAudio);
  manager->StartRecording();
  EXPECT_EQ(permissions.requests.size(), 1u);
  EXPECT_TRUE(log->Contains("Permission state: Denied"));
  EXPECT_TRUE(manager->isRecording);
  EXPECT_TRUE(microphone->isRecording());
  manager->StopRecording();

  // Granted already: checked, not asked again.
  permissions.states[std::string(platform::kMicrophonePermission)] =
      platform::PermissionStatus::Granted;
  manager->ChangeAudioType(AudioType::all);
  manager->StartRecording();
  manager->StopRecording();
  EXPECT_EQ(permissions.requests.size(), 1u);
  EXPECT_EQ(permissions.checks.size(), 2u);
}

TEST_F(VideoManagerSoundTest, ARecorderThatCannotStartLeavesNothingRecording) {
  recorders.failure = "no encoder";
  manager->ChangeAudioType(AudioType::microphoneAudio);
  manager->StartRecording();
  EXPECT_FALSE(manager->isRecording);
  EXPECT_FALSE(microphone->isRecording());
  EXPECT_TRUE(log->Contains("Cannot start the recording: no encoder"));
  manager->StopRecording();
  EXPECT_EQ(captureEnds, 0);
}

// A scene without a listener has no in-game sound: `all` keeps the microphone alone.
TEST_F(VideoManagerSoundTest, WithoutAListenerOnlyTheMicrophoneIsHeard) {
  auto* deaf = engine->CreateGameObject("deaf").AddComponent<VideoManager>();
  engine->DestroyImmediate(&listener->gameObject());
  engine->RunFrames(1);
  deaf->ChangeAudioType(AudioType::all);
  deaf->StartRecording();
  EXPECT_TRUE(log->Contains("Recording without in-game sound: the scene has no audio listener"));
  EXPECT_TRUE(log->Contains("with microphoneAudio"));
  EXPECT_TRUE(microphone->isRecording());
  deaf->StopRecording();
  deaf->ChangeAudioType(AudioType::inGameAudio);
  deaf->StartRecording();
  EXPECT_EQ(Last().settings.sampleRate, 0);
  deaf->StopRecording();
}

// The camera-wide listener holds its events back through this view of the recorder.
TEST_F(VideoManagerSoundTest, TheSceneFindsTheRecorderAsItsScreenRecordingState) {
  ScreenRecordingState* state = engine->FindObjectOfType<ScreenRecordingState>();
  ASSERT_EQ(state, static_cast<ScreenRecordingState*>(manager));
  EXPECT_FALSE(state->IsRecordingScreen());
  manager->StartRecording();
  EXPECT_TRUE(state->IsRecordingScreen());
  manager->StopRecording();
  EXPECT_FALSE(state->IsRecordingScreen());
}

}  // namespace
