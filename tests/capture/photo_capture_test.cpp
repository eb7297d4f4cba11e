/*
 * Draws a small green screen headless, captures it through ScreenshotManager and
 * CapturePhotoWithPreview, and follows the picture into the preview texture, the exported file and
 * the gallery's list. A capture is only requested by the call and completes while frames run, so
 * the tests call RunUntilCaptured between the request and their checks. The last test needs no
 * capture: it covers the button that prepares the export folder and opens the gallery.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/capture/desktop_share.h"
#include "backends/codec/opencv_image_codec.h"
#include "capture/capture_photo_with_preview.h"
#include "capture/open_native_gallery.h"
#include "capture/screenshot_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "platform/capture_log_sink.h"
#include "platform/storage/file_system.h"
#include "support/headless_graphics_fixture.h"
#include "support/recording_url_opener.h"
#include "support/temporary_folder.h"

namespace {

// A camera that clears the small screen to one colour, the kit and the photo component on one
// object, a preview panel, and the gallery as a folder.
class PhotoCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands first because the engine below is built on the shared graphics device.
    ORVANTA_REQUIRE_GRAPHICS();
    engine = std::make_unique<engine::Engine>(
        platform::Services{.imageCodec = &codec,
                           .graphics = testing_support::SharedHeadlessGraphics().device(),
                           .gallery = &gallery,
                           .persistentDataPath = folder.path()});
    engine->screen().SetResolution(40, 30);
    auto* camera = engine->CreateGameObject("camera").AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color{0, 1, 0, 1};
    auto& capture = engine->CreateGameObject("capture");
    kit = capture.AddComponent<ScreenshotManager>();
    // The pattern has no time tokens, so the first file is Photo.png whatever the clock says.
    kit->fileNamePattern = "Photo";
    photo = capture.AddComponent<CapturePhotoWithPreview>();
    preview = engine->CreateGameObject("preview").AddComponent<engine::RawImage>();
    photo->previewPanel = preview;
    // Notes the path as it stands at the moment of the event. An empty list therefore means the
    // event was not raised, while a list with one empty string means it came before the path was
    // set.
    photo->OnCaptureEnd.AddListener(
        [this] { pathsSeenAtCaptureEnd.push_back(photo->FileLocation()); });
    engine->RunFrames(1);
  }
  // Waits for one more capture than had been counted on entry, so a second call in the same test
  // is not satisfied by the first capture. The handler is removed again because the event is
  // reached through the class, not through this kit, and a handler left there could be called
  // after the fixture it points to is gone.
  void RunUntilCaptured() {
    const std::size_t before = captures;
    auto id = ScreenshotManager::onCaptureEnd().Add([this] { ++captures; });
    engine->RunUntil([&] { return captures > before; }, 10);
    engine->system<engine::RenderSystem>().FinishCaptures();
    ScreenshotManager::onCaptureEnd().Remove(id);
  }

  // The order matters: the gallery is built from the folder and the opener, and the engine holds
  // addresses of the codec and the gallery, so it comes after them and is destroyed before them.
  testing_support::TemporaryFolder folder;
  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logScope{log};
  platform::OpenCvImageCodec codec;
  platform::RecordingUrlOpener opener;
  platform::FolderGallery gallery{folder / "Gallery", opener};
  std::unique_ptr<engine::Engine> engine;
  ScreenshotManager* kit = nullptr;
  CapturePhotoWithPreview* photo = nullptr;
  engine::RawImage* preview = nullptr;
  std::vector<std::string> pathsSeenAtCaptureEnd;
  std::size_t captures = 0;
};

TEST_F(PhotoCaptureTest, ASavedPhotoIsWrittenShownAndAnnouncedWhereTheKitExportedIt) {
  photo->CaptureWithPreview(true);
  RunUntilCaptured();

  const std::string expected = (folder / "Gallery" / "Photo.png").string();
  EXPECT_EQ(photo->FileLocation(), expected);
  // The event comes before the path is taken over.
  EXPECT_EQ(pathsSeenAtCaptureEnd, std::vector<std::string>{""});
  ASSERT_TRUE(preview->texture);
  EXPECT_EQ(preview->texture->width(), 40);
  // The middle of the 40 x 30 picture; green near one and red near zero match the camera's
  // background.
  const engine::Color pixel = preview->texture->GetPixel(20, 15);
  EXPECT_NEAR(pixel.g, 1.0f, 0.01f);
  EXPECT_NEAR(pixel.r, 0.0f, 0.01f);
  auto written = platform::ReadFileBytes(expected);
  ASSERT_TRUE(written);
  auto decoded = codec.Decode(written.Value());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded.Value().width, 40);
  // Four bytes make a pixel, so index 1 is the green of the first one. PNG loses nothing, which
  // allows an exact comparison.
  EXPECT_EQ(decoded.Value().rgba[1], 255);

  // The file is on disk before this call, as the read above shows. What is checked next is the log
  // line and exactly one path in the gallery's list.
  photo->SavePhoto();
  EXPECT_TRUE(log->Contains("Saved photo: " + expected));
  auto announced = platform::ReadTextFile(folder / "Gallery" / "gallery.txt");
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced.Value(), expected + "\n");

  // A second photo in the same second gets a name of its own.
  photo->CaptureWithPreview(true);
  RunUntilCaptured();
  // Photo.png still exists and the pattern gives the same name again, so the number 2 is appended.
  EXPECT_EQ(photo->FileLocation(), (folder / "Gallery" / "Photo_2.png").string());
  photo->DeletePhoto();
  EXPECT_FALSE(platform::FileExists(folder / "Gallery" / "Photo_2.png"));
  EXPECT_TRUE(log->Contains("Deleted photo: "));
  // Emptied so that the last check sees only what the second deletion logs.
  log->Clear();
  photo->DeletePhoto();  // gone already: nothing happens, nothing is logged
  EXPECT_TRUE(log->Records().empty());
}

TEST_F(PhotoCaptureTest, APreviewOnlyCaptureWritesNothingAndKeepsThePath) {
  photo->CaptureWithPreview(false);
  RunUntilCaptured();
  ASSERT_TRUE(preview->texture);
  EXPECT_TRUE(photo->FileLocation().empty());
  EXPECT_TRUE(pathsSeenAtCaptureEnd.empty());
  EXPECT_FALSE(platform::FileExists(folder / "Gallery" / "Photo.png"));
  // The subscription lasted one capture: a later capture of the kit does not touch the preview.
  preview->texture.reset();
  // Starts a capture on the kit itself, without the photo component.
  kit->UpdateAll();
  RunUntilCaptured();
  EXPECT_FALSE(preview->texture);
}

TEST_F(PhotoCaptureTest, TheGalleryButtonOpensTheGalleryAndPreparesTheExportFolder) {
  auto* button = engine->CreateGameObject("gallery").AddComponent<OpenNativeGallery>();
  // The export folder is set with a closing slash, while folder() gives the path without it.
  // Neither Exports nor Photos exists yet, so both levels have to be created.
  kit->exportFolder = (folder / "Exports" / "Photos").string() + "/";
  button->GetPath();
  EXPECT_EQ(button->folder(), (folder / "Exports" / "Photos").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Exports" / "Photos"));
  EXPECT_TRUE(log->Contains("Creating directory " + button->folder()));
  button->OpenGallery();
  ASSERT_EQ(opener.OpenedUrls().size(), 1u);
  EXPECT_NE(opener.OpenedUrls()[0].find("Gallery"), std::string::npos);
}

}  // namespace
