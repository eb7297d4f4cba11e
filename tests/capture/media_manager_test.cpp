// The after-capture panel's actions on the last photo or the last recording.
#include "capture/media_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/capture/desktop_share.h"
#include "backends/codec/opencv_image_codec.h"
#include "capture/screenshot_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/headless_graphics_fixture.h"
#include "support/recording_share.h"
#include "support/recording_url_opener.h"
#include "support/temporary_folder.h"

namespace {

// A camera clearing a 40 x 30 screen to green; the kit, the photo component, the recorder and
// the media manager on one object; the gallery as a folder. The panel's events are journalled.
class MediaManagerTest : public ::testing::Test {
 protected:
  // The graphics check comes first because the services below take the shared device. The services
  // point at members of this fixture, so those must outlive the engine.
  void SetUp() override {
    ORVANTA_REQUIRE_GRAPHICS();
    engine = std::make_unique<engine::Engine>(
        platform::Services{.imageCodec = &codec,
                           .graphics = testing_support::SharedHeadlessGraphics().device(),
                           .share = &share,
                           .gallery = &gallery,
                           .persistentDataPath = folder.path()});
    engine->screen().SetResolution(40, 30);
    auto* camera = engine->CreateGameObject("camera").AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{0, 1, 0, 1};
    auto& capture = engine->CreateGameObject("capture");
    kit = capture.AddComponent<ScreenshotManager>();
    // The folder is passed as a string with a trailing slash. With the name pattern below, a photo
    // lands at Exports/Capture.png and a saved recording at Exports/Capture.mp4.
    kit->exportFolder = (folder / "Exports").string() + "/";
    kit->fileNamePattern = "Capture";
    photo = capture.AddComponent<CapturePhotoWithPreview>();
    photo->previewPanel = engine->CreateGameObject("preview").AddComponent<engine::RawImage>();
    video = capture.AddComponent<VideoManager>();
    video->replayVideo = false;
    media = capture.AddComponent<MediaManager>();
    // The first entry spells out std::pair so that the list's type can be deduced; the others
    // convert to it. Each listener appends its event's name, so the journal also records the order
    // in which events fire.
    for (auto [event, name] : {std::pair{&media->doAfterPreview, "preview closed"},
                               {&media->DoAfterSaved, "saved"},
                               {&media->DoAfterSaveFailed, "save failed"},
                               {&media->DoAfterShared, "shared"},
                               {&media->DoAfterDiscarded, "discarded"}})
      event->AddListener([this, name = std::string(name)] { journal.push_back(name); });
    engine->RunFrames(1);
  }
  // Takes a photo, runs frames until the capture reports its end or the run gives up, and selects
  // the photo for the panel's next action. It returns the location even when the file could not be
  // written, which the failing-save test depends on.
  std::string TakePhoto() {
    bool captured = false;
    // The event is static and the listener refers to a local variable, so it has to be removed
    // before this function returns.
    auto id = ScreenshotManager::onCaptureEnd().Add([&] { captured = true; });
    photo->CaptureWithPreview(true);
    engine->RunUntil([&] { return captured; }, 10);
    ScreenshotManager::onCaptureEnd().Remove(id);
    media->SetIsPhoto(true);
    return photo->FileLocation();
  }
  // A finished recording, as the recorder reports one.
  std::filesystem::path Recorded() {
    // Stands in for the recorder: a small text file is enough, because the panel's actions only
    // move, delete or share it. OnFinish tells the video manager where it is, and the panel is
    // switched to the recording.
    const auto file = folder / "Recordings" / "Recording_1.mp4";
    EXPECT_TRUE(platform::CreateFolder(file.parent_path()));
    EXPECT_TRUE(platform::WriteTextFile(file, "mp4"));
    video->OnFinish(file.string());
    media->SetIsPhoto(false);
    return file;
  }

  testing_support::TemporaryFolder folder;
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::OpenCvImageCodec codec;
  platform::RecordingShare share;
  platform::RecordingUrlOpener opener;
  // Built from the folder and the opener, so both must be declared above it.
  platform::FolderGallery gallery{folder / "Gallery", opener};
  // Declared after the services it points to, so it is destroyed before them. The raw pointers
  // below refer to components inside it and are of no use once it is gone.
  std::unique_ptr<engine::Engine> engine;
  ScreenshotManager* kit = nullptr;
  CapturePhotoWithPreview* photo = nullptr;
  VideoManager* video = nullptr;
  MediaManager* media = nullptr;
  std::vector<std::string> journal;
};

TEST_F(MediaManagerTest, SavingAPhotoAnnouncesItWhereItIsAndSavingARecordingMovesIt) {
  const std::string shot = TakePhoto();
  ASSERT_EQ(shot, (folder / "Exports" / "Capture.png").string());
  media->SaveCapture();
  // The photo was written to the export folder when it was taken, so saving leaves it in place,
  // while the recording below has to move there from Recordings.
  EXPECT_TRUE(platform::FileExists(shot));
  EXPECT_TRUE(log->Contains("Saved photo: " + shot));

  const auto recorded = Recorded();
  media->SaveCapture();
  const auto moved = folder / "Exports" / "Capture.mp4";
  EXPECT_TRUE(platform::FileExists(moved));
  EXPECT_FALSE(platform::FileExists(recorded));
  EXPECT_TRUE(video->videoSaved());
  // The gallery folder lists one path per line in the order saved, and the recording appears under
  // its new location, not the old one.
  EXPECT_EQ(platform::ReadTextFile(folder / "Gallery" / "gallery.txt").Value(),
            shot + "\n" + moved.string() + "\n");
  EXPECT_EQ(journal,
            (std::vector<std::string>{"preview closed", "saved", "preview closed", "saved"}));
}

// An export folder that cannot be made (its parent is a file): neither the photo nor the
// recording is saved, so the panel stays open with its capture and says so.
TEST_F(MediaManagerTest, ASaveThatFailsKeepsThePanelAndTheCaptureAndSaysSo) {
  ASSERT_TRUE(platform::WriteTextFile(folder / "NotAFolder", "file"));
  // NotAFolder is a regular file, so no folder can be created beneath it.
  kit->exportFolder = (folder / "NotAFolder" / "Exports").string() + "/";
  const std::string shot = TakePhoto();
  media->SaveCapture();
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "The photo could not be saved"));
  EXPECT_FALSE(log->Contains("Saved photo:"));

  const auto recorded = Recorded();
  media->SaveCapture();
  EXPECT_TRUE(platform::FileExists(recorded)) << "the recording stays where it was written";
  // The manager must still point at the original file, or the second attempt below would have
  // nothing to save.
  EXPECT_EQ(video->FileLocation(), recorded.string());
  EXPECT_FALSE(video->videoSaved());
  // No "preview closed" appears: on a failure the panel stays open and only the failure event
  // fires.
  EXPECT_EQ(journal, (std::vector<std::string>{"save failed", "save failed"}));
  EXPECT_FALSE(platform::FileExists(folder / "Gallery" / "gallery.txt"));

  // Once the folder can be made, the same recording saves.
  kit->exportFolder = (folder / "Exports").string() + "/";
  // Drops the two failures, so the last check sees the retry alone.
  journal.clear();
  media->SaveCapture();
  EXPECT_TRUE(platform::FileExists(folder / "Exports" / "Capture.mp4"));
  EXPECT_EQ(journal, (std::vector<std::string>{"preview closed", "saved"}));
}

TEST_F(MediaManagerTest, DiscardingDeletesOnlyTheChosenCapture) {
  const std::string shot = TakePhoto();
  const auto recorded = Recorded();
  // Recorded() left the panel on the recording. Switching back shows that this flag, not the
  // latest capture, decides what is deleted.
  media->SetIsPhoto(true);
  media->DeleteCapture();
  EXPECT_FALSE(platform::FileExists(shot));
  EXPECT_TRUE(platform::FileExists(recorded));
  media->SetIsPhoto(false);
  media->DeleteCapture();
  EXPECT_FALSE(platform::FileExists(recorded));
  // Each discard closes the preview before it announces the deletion.
  EXPECT_EQ(journal, (std::vector<std::string>{"preview closed", "discarded", "preview closed",
                                               "discarded"}));
}

TEST_F(MediaManagerTest, SharingHandsOverThePreviewOrTheFileAndReportsWhenDone) {
  const std::string shot = TakePhoto();
  media->ShareCapture();
  EXPECT_TRUE(log->Contains("Sharing file at: " + shot + " True"));
  ASSERT_EQ(share.requests.size(), 1u);
  // A photo is shared as the preview's pixels with no file attached, unlike the recording further
  // down, which goes as a file path.
  ASSERT_EQ(share.requests[0].images.size(), 1u);
  const platform::Image& picture = share.requests[0].images[0];
  // The picture has the size of the 40 x 30 screen set up in the fixture.
  EXPECT_EQ(picture.width, 40);
  EXPECT_EQ(picture.height, 30);
  EXPECT_EQ(picture.rgba[0], 0);  // the preview's green
  EXPECT_EQ(picture.rgba[1], 255);
  EXPECT_TRUE(share.requests[0].files.empty());
  EXPECT_TRUE(journal.empty());  // the share is still open
  // Completes the first share request; the index is its position in share.requests. Only now may
  // "shared" be reported, which is why the journal was still empty just above.
  share.Finish(0);
  EXPECT_TRUE(log->Contains("Shared photo: " + shot));

  // A recording whose file has gone is still offered; the line says it is not there.
  const auto recorded = Recorded();
  // Only the file goes; the video manager still holds its path, so the share is offered with that
  // path and the log line ends in False.
  platform::DeleteFile(recorded);
  media->ShareCapture();
  EXPECT_TRUE(log->Contains("Sharing file at: " + recorded.string() + " False"));
  ASSERT_EQ(share.requests.size(), 2u);
  EXPECT_EQ(share.requests[1].files, std::vector<std::filesystem::path>{recorded});
  share.Finish(1);
  EXPECT_TRUE(log->Contains("Shared video: " + recorded.string()));
  // Sharing leaves the panel open.
  EXPECT_EQ(journal, (std::vector<std::string>{"shared", "shared"}));
}

}  // namespace
