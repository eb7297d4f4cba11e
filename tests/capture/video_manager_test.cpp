/*
 * Runs VideoManager inside a headless engine and judges it by the files, log lines and gallery
 * notes it leaves behind. The fixture builds a camera, a ScreenshotManager and a VideoManager on
 * one engine, and Record starts a recording, advances the frames and stops it. A finished
 * recording lies at FileLocation until SaveVideo puts it in the export folder or, when that is
 * empty, in the gallery's videos. Tests change the audio type or the export folder before they
 * record, and probe the file before saving, since a save moves it away.
 */
#include "capture/video_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <thread>

#include "backends/capture/desktop_share.h"
#include "backends/capture/ffmpeg_mp4_recorder.h"
#include "backends/capture/file_microphone.h"
#include "backends/capture/sdl_microphone.h"
#include "capture/screenshot_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/headless_graphics_fixture.h"
#include "support/media_probe.h"
#include "support/recording_permissions.h"
#include "support/recording_url_opener.h"
#include "support/temporary_folder.h"

namespace {

using AudioType = VideoManager::AudioType;

// The height is screenHeight * width / screenWidth with the fraction dropped: 1280 * 480 / 720 =
// 853.3 gives 853, and 1080 * 1080 / 1920 = 607.5 gives 607, not 608.
TEST(VideoManagerSizeTest, TheWidthComesFromTheResolutionAndTheHeightKeepsTheScreensAspect) {
  struct Case {
    VideoManager::Resolution resolution;
    int screenWidth, screenHeight, width, height;
  } cases[] = {{VideoManager::Resolution::HD, 1080, 2340, 720, 1560},
               {VideoManager::Resolution::HD, 1440, 2560, 720, 1280},
               {VideoManager::Resolution::HD, 1080, 2160, 720, 1440},
               {VideoManager::Resolution::VGA, 720, 1280, 480, 853},
               {VideoManager::Resolution::FullHD, 1920, 1080, 1080, 607}};
  for (const auto& c : cases) {
    auto size = VideoManager::RecorderSize(c.resolution, c.screenWidth, c.screenHeight);
    EXPECT_EQ(size.width, c.width) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(size.height, c.height) << c.screenWidth << "x" << c.screenHeight;
  }
}

TEST(VideoManagerAudioTypeTest, OnlyIndicesZeroToThreeChangeTheType) {
  engine::Engine engine;
  auto* manager = engine.CreateGameObject("video").AddComponent<VideoManager>();
  // The rows share one manager, so their order matters: 3 sets all, and 4 and -1 then have to
  // leave it there. Moved to another place, those two rows would need another expected type.
  const std::pair<int, AudioType> cases[] = {{3, AudioType::all},
                                             {4, AudioType::all},
                                             {-1, AudioType::all},
                                             {1, AudioType::inGameAudio},
                                             {2, AudioType::microphoneAudio},
                                             {0, AudioType::noAudio}};
  for (const auto& [index, expected] : cases) {
    manager->ChangeAudioType(index);
    EXPECT_EQ(manager->audioType, expected) << index;
  }
}

// A small screen drawn headless, recorded by the real recorder, with the kit's export folder.
class VideoManagerRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANTA_REQUIRE_GRAPHICS();
    engine = std::make_unique<engine::Engine>(
        platform::Services{.graphics = testing_support::SharedHeadlessGraphics().device(),
                           .permissions = &permissions,
                           .recorders = &recorders,
                           .gallery = &gallery,
                           .persistentDataPath = folder.path()});
    // Half the VGA width, so the recording is expected at 480 wide and 320 * 480 / 240 = 640 high.
    engine->screen().SetResolution(240, 320);
    auto& cameraObject = engine->CreateGameObject("camera");
    cameraObject.SetTag("MainCamera");
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{1, 0, 0, 1};
    cameraObject.AddComponent<engine::AudioListener>();
    auto& capture = engine->CreateGameObject("capture");
    kit = capture.AddComponent<ScreenshotManager>();
    kit->exportFolder = (folder / "Exports").string() + "/";
    kit->fileNamePattern = "Clip";
    manager = capture.AddComponent<VideoManager>();
    manager->resolution = VideoManager::Resolution::VGA;
    manager->replayVideo = false;
    // Lets a test tell a recording that really ended from a stop that had nothing to end.
    manager->OnCaptureEnd.AddListener([this] { ++captureEnds; });
    engine->RunFrames(1);
  }
  // Time advances in steps of 1/30 s, not by the machine's clock, so Record(1.0) is about thirty
  // frames however fast they run.
  void Record(double seconds) {
    manager->StartRecording();
    engine->RunFor(seconds, 1.0 / 30);
    manager->StopRecording();
  }

  // Members are destroyed in reverse order. The engine holds pointers to the permissions,
  // recorders and gallery, so it is declared after them and goes first; the folder outlives
  // everything that writes into it.
  testing_support::TemporaryFolder folder;
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::RecordingPermissions permissions;
  platform::FfmpegMp4RecorderFactory recorders;
  platform::RecordingUrlOpener opener;
  // Photos and recordings in folders of their own, as on the desktop.
  platform::FolderGallery gallery{folder / "Gallery", folder / "GalleryVideos", opener};
  std::unique_ptr<engine::Engine> engine;
  // Both point at components that belong to the engine; they are null until SetUp and must not be
  // deleted here.
  ScreenshotManager* kit = nullptr;
  VideoManager* manager = nullptr;
  int captureEnds = 0;
};

TEST_F(VideoManagerRecordingTest, WithoutAnExportFolderARecordingIsSavedInTheGallerysVideos) {
  kit->exportFolder.clear();
  Record(0.3);
  ASSERT_TRUE(manager->SaveVideo());
  EXPECT_TRUE(platform::FileExists(folder / "GalleryVideos" / "Clip.mp4"));
  EXPECT_FALSE(platform::FileExists(folder / "Gallery" / "Clip.mp4"));
  // The gallery's note is compared as a whole, so one path and one line end are expected, with no
  // second announcement.
  auto announced = platform::ReadTextFile(folder / "GalleryVideos" / "gallery.txt");
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced.Value(), (folder / "GalleryVideos" / "Clip.mp4").string() + "\n");
}

TEST_F(VideoManagerRecordingTest, RecordsTheCameraViewWithInGameSoundThenSavesIntoTheExportFolder) {
  manager->ChangeAudioType(1);
  Record(1.0);
  EXPECT_FALSE(manager->isRecording);
  ASSERT_EQ(captureEnds, 1);
  const std::string recorded = manager->FileLocation();
  auto probe = testing_support::ProbeMedia(recorded);
  ASSERT_TRUE(probe) << recorded;
  const auto* video = testing_support::FindStream(*probe, "video");
  ASSERT_TRUE(video);
  EXPECT_EQ((*video)["width"], 480);
  EXPECT_EQ((*video)["height"], 640);
  // Two frames of slack, about 0.067 s, for where the first and last frames fall.
  EXPECT_NEAR(std::stod((*video)["duration"].get<std::string>()), 1.0, 2.0 / 30);
  EXPECT_TRUE(testing_support::FindStream(*probe, "audio"));
  EXPECT_TRUE(permissions.requests.empty());  // in-game sound needs no microphone

  ASSERT_TRUE(manager->SaveVideo());
  const auto moved = folder / "Exports" / "Clip.mp4";
  EXPECT_TRUE(platform::FileExists(moved));
  // The recording is moved, not copied, so its first place must be empty after the save.
  EXPECT_FALSE(platform::FileExists(recorded));
  EXPECT_TRUE(log->Contains("Moved from:" + recorded + " to:" + moved.string()));
  EXPECT_TRUE(manager->videoSaved());
  // A clip saved to the export folder is announced in the Gallery folder's note, whereas one saved
  // without an export folder is announced in GalleryVideos.
  auto announced = platform::ReadTextFile(folder / "Gallery" / "gallery.txt");
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced.Value(), moved.string() + "\n");

  // Stopping when nothing records changes nothing; a second save under the same name fails.
  manager->StopRecording();
  EXPECT_TRUE(manager->videoSaved());
  // Exports already holds Clip.mp4 from the save above. The refused save must leave the new
  // recording where it was written, so that it is not lost.
  Record(0.3);
  EXPECT_FALSE(manager->SaveVideo());
  EXPECT_TRUE(platform::FileExists(manager->FileLocation()));
}

// A scene may save the clip as soon as it is written: listeners of the capture's end see the
// recording over, and a save they make is kept.
TEST_F(VideoManagerRecordingTest, ListenersOfTheCaptureEndSeeTheRecordingOverAndTheirSaveSticks) {
  // Starts empty, so a listener that never ran also fails the comparison with false below.
  std::optional<bool> recordingWhenEnded;
  manager->OnCaptureEnd.AddListener([this, &recordingWhenEnded] {
    recordingWhenEnded = manager->isRecording;
    EXPECT_TRUE(manager->SaveVideo());
  });
  Record(0.3);
  ASSERT_EQ(captureEnds, 1);
  EXPECT_EQ(recordingWhenEnded, false);
  // Fails if stopping were to reset the saved state after calling the listeners, which would undo
  // the save made inside one.
  EXPECT_TRUE(manager->videoSaved());
  EXPECT_TRUE(platform::FileExists(folder / "Exports" / "Clip.mp4"));
}

TEST_F(VideoManagerRecordingTest,
       WithoutSoundTheFileHasNoAudioAndAMicrophoneModeAsksForThePermission) {
  Record(0.5);
  auto probe = testing_support::ProbeMedia(manager->FileLocation());
  ASSERT_TRUE(probe);
  EXPECT_FALSE(testing_support::FindStream(*probe, "audio"));

  // No microphone on this platform: asked for, logged, and the recording still finishes.
  manager->ChangeAudioType(2);
  // The answer has to be in place before the recording starts, because that is when the permission
  // is requested.
  permissions.answersOnRequest[std::string(platform::kMicrophonePermission)] =
      platform::PermissionStatus::Denied;
  Record(0.5);
  // One request over both recordings: the silent one before must not have asked.
  EXPECT_EQ(permissions.requests.size(), 1u);
  EXPECT_TRUE(log->Contains("Permission state: Denied"));
  EXPECT_TRUE(log->Contains("Recording without the microphone: there is none"));
  EXPECT_EQ(captureEnds, 2);
}

// The headless microphone of `orvanta run --microphone FILE` playing a 440 Hz tone, recorded in
// real time (the engine's real-time clock is the machine's, frames paced as a run paces them):
// the file's sound track carries the tone.
TEST_F(VideoManagerRecordingTest, TheMicrophoneModeRecordsWhatTheFileMicrophoneHears) {
  // Two seconds of tone, longer than the 36 frames of about 33 ms (1.19 s) recorded below, so the
  // microphone does not run out of sound.
  platform::DecodedAudio tone{.sampleRate = 48000, .channels = 1};
  for (int i = 0; i < 48000 * 2; ++i)
    tone.samples.push_back(
        static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0)));
  platform::HostMicrophones microphones(
      false, std::make_shared<platform::FileMicrophone>("tone.wav", std::move(tone)));
  engine::Engine& e = *engine;
  e.services().microphones = &microphones;
  const auto started = std::chrono::steady_clock::now();
  // The engine's clock and the frame deadlines below count from the same moment, which keeps sound
  // and frames in step.
  e.time().SetRealtimeClock([started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  });
  manager->ChangeAudioType(2);
  manager->StartRecording();
  for (int frame = 1; frame <= 36; ++frame) {
    e.Tick(1.0 / 30);
    // Each deadline is measured from the start, not from the previous frame, so one late frame
    // does not delay those after it.
    std::this_thread::sleep_until(started + frame * std::chrono::milliseconds(33));
  }
  manager->StopRecording();
  // The microphones are a local of this test while the engine lives on in the fixture, so the
  // pointer is cleared before they are destroyed.
  e.services().microphones = nullptr;
  ASSERT_EQ(captureEnds, 1);
  auto probe = testing_support::ProbeMedia(manager->FileLocation());
  ASSERT_TRUE(probe);
  ASSERT_TRUE(testing_support::FindStream(*probe, "audio"));
  auto sound = testing_support::DecodeFirstChannel(manager->FileLocation(), 48000);
  // More than a second of sound must exist, which also keeps the slice up to sample 36000 within
  // the vector.
  ASSERT_GT(sound.size(), 48000u);
  // The half second from 0.25 s to 0.75 s, away from the start and end of the recording. It holds
  // 220 whole periods of the 440 Hz tone.
  std::vector<float> middle(sound.begin() + 12000, sound.begin() + 36000);
  EXPECT_NEAR(testing_support::ToneAmplitude(middle, 48000, 440), 0.5, 0.1);
  // A frequency that was not played has to be nearly absent, so noise or badly distorted sound
  // does not pass for the tone.
  EXPECT_LT(testing_support::ToneAmplitude(middle, 48000, 1000), 0.05);
}

}  // namespace
