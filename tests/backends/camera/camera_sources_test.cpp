#include "backends/camera/camera_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "backends/camera/synthetic_camera.h"
#include "support/source_dir.h"
#include "support/temporary_folder.h"
#include "support/tracking_sequences.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

std::string SampleVideo() {
  return (testing_support::SourceDir() / "examples/sample-content/Media/cover.mp4").string();
}

TEST(CameraSources, AnOpeningFailureNamesTheSource) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.path() / "empty");
  std::ofstream(folder.path() / "bad.mp4") << "not a video";
  struct Case {
    std::string spec, error;
  };
  const Case cases[] = {
      {"webcam:/dev/no-such-video", "camera webcam:/dev/no-such-video cannot be opened"},
      {"file:/no/such.mp4", "camera file:/no/such.mp4: no such video file"},
      {"file:" + (folder.path() / "bad.mp4").string(), "cannot be read"},
      {"images:" + (folder.path() / "empty").string(), "holds no PNG or JPEG pictures"},
      {"images:/no/such/folder", "cannot be read"},
      {"synthetic:/no/such.jpg", "cannot read the picture /no/such.jpg"},
      {"synthetic:/no/scene.json", "cannot read the synthetic scene"},
      {"phone", "unknown camera source 'phone'"},
  };
  for (const Case& c : cases) {
    auto camera = OpenCameraSource(c.spec, {});
    ASSERT_FALSE(camera) << c.spec;
    EXPECT_NE(camera.Error().find(c.error), std::string::npos) << camera.Error();
  }
  auto none = OpenCameraSource("none", {});
  ASSERT_TRUE(none);
  EXPECT_EQ(none.Value(), nullptr);
}

TEST(CameraSources, PicturesInNameOrderSteppedOrInRealTime) {
  TemporaryFolder folder;
  for (int i : {2, 0, 1}) {
    cv::Mat picture(48, 64, CV_8UC3, cv::Scalar(i * 100, 0, 0));  // blue channel tells them apart
    cv::imwrite((folder.path() / ("p" + std::to_string(i) + ".png")).string(), picture);
  }
  auto stepped = OpenCameraSource("images:" + folder.path().string(),
                                  {.pacing = CameraPacing::Stepped, .verticalFov = 50});
  ASSERT_TRUE(stepped) << stepped.Error();
  CameraDevice& camera = *stepped.Value();
  EXPECT_EQ(camera.Intrinsics(), CameraIntrinsics::FromFieldOfView(64, 48, 50));
  EXPECT_NEAR(camera.Intrinsics().VerticalFieldOfView(), 50, 1e-9);
  for (int i = 0; i < 3; ++i) {
    auto frame = camera.TakeFrame(0);
    ASSERT_TRUE(frame) << i;
    EXPECT_EQ(frame->index, i);
    EXPECT_EQ(frame->rgb[2], i * 100) << "RGB order, blue last";
  }
  EXPECT_FALSE(camera.TakeFrame(0)) << "the sequence ends";

  auto live =
      OpenCameraSource("images:" + folder.path().string(), {.pacing = CameraPacing::RealTime});
  ASSERT_TRUE(live);
  EXPECT_EQ(live.Value()->TakeFrame(0.0)->index, 0);
  EXPECT_FALSE(live.Value()->TakeFrame(0.01)) << "nothing new before the next picture is due";
  EXPECT_EQ(live.Value()->TakeFrame(1.0)->index, 2) << "a late call skips to the newest frame due";
}

TEST(CameraSources, VideoFileFramesCarryTheirTimes) {
  auto video = OpenCameraSource("file:" + SampleVideo(), {.pacing = CameraPacing::Stepped});
  ASSERT_TRUE(video) << video.Error();
  EXPECT_EQ(video.Value()->Intrinsics().width, 320);
  int frames = 0;
  double last = -1;
  while (auto frame = video.Value()->TakeFrame(0)) {
    EXPECT_GT(frame->timestamp, last);
    last = frame->timestamp;
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_NEAR(last, 29 / 15.0, 1e-6);
  EXPECT_FALSE(video.Value()->SetTorch(true));
  EXPECT_FALSE(video.Value()->SetFacing(CameraFacing::Front));
}

TEST(SyntheticCamera, WritesTheTruthOfEveryFrame) {
  TemporaryFolder folder;
  SyntheticScene scene{.width = 160, .height = 120, .frameCount = 3};
  scene.pages.push_back({.name = "cover",
                         .picture = SamplePicture("Targets/Magazine/cover.jpg"),
                         .width = 0.2,
                         .path = {{0, {0, 0, 0.5}, {0, 0, 0}}, {2, {0.6, 0, 0.5}, {0, 0, 0}}}});
  SyntheticCamera camera("synthetic:test", scene, CameraPacing::Stepped,
                         folder.path() / "truth.jsonl");
  ASSERT_EQ(camera.Open(), "");
  auto first = camera.TakeFrame(0);
  ASSERT_TRUE(first);
  ASSERT_TRUE(camera.lastTruth()[0].present);
  // Facing the camera squarely at the centre: a centred, upright rectangle.
  const auto& c = camera.lastTruth()[0].corners;
  EXPECT_NEAR(c[0].x + c[2].x, 160, 1e-3);
  EXPECT_LT(c[0].y, c[3].y) << "the picture's top is up in the image";
  EXPECT_NEAR(camera.lastTruth()[0].inView, 1.0, 1e-6);
  (void)camera.TakeFrame(0);
  (void)camera.TakeFrame(0);
  EXPECT_FALSE(camera.lastTruth()[0].present) << "the page has left the view";
  EXPECT_FALSE(camera.TakeFrame(0));
  camera.Close();
  std::ifstream truth(folder.path() / "truth.jsonl");
  int lines = 0;
  for (std::string line; std::getline(truth, line);) ++lines;
  EXPECT_EQ(lines, 3);
}

TEST(SyntheticScene, SpecsNameAJsonSceneOrPictures) {
  TemporaryFolder folder;
  cv::imwrite((folder.path() / "page.png").string(),
              cv::Mat(40, 30, CV_8UC3, cv::Scalar(10, 200, 30)));
  std::ofstream(folder.path() / "scene.json")
      << R"({"width": 320, "height": 240, "frames": 12, "pages": [{"picture": "page.png", "width": 0.1, "path": [{"frame": 0}, {"frame": 9}]}]})";
  auto fromJson = SyntheticScene::FromSpec((folder.path() / "scene.json").string());
  ASSERT_TRUE(fromJson) << fromJson.Error();
  EXPECT_EQ(fromJson.Value().width, 320);
  ASSERT_EQ(fromJson.Value().pages.size(), 1u);
  EXPECT_EQ(fromJson.Value().pages[0].name, "page");
  EXPECT_TRUE(fromJson.Value().pages[0].PresentAt(9));
  EXPECT_FALSE(fromJson.Value().pages[0].PresentAt(10));

  const std::string page = (folder.path() / "page.png").string();
  auto pictures = SyntheticScene::FromSpec(page + "," + page);
  ASSERT_TRUE(pictures) << pictures.Error();
  EXPECT_EQ(pictures.Value().pages.size(), 2u);
  EXPECT_FALSE(pictures.Value().pages[1].PresentAt(0)) << "one page after another";

  std::ofstream(folder.path() / "bad.json")
      << R"({"pages": [{"picture": "page.png", "path": []}]})";
  EXPECT_FALSE(SyntheticScene::FromSpec((folder.path() / "bad.json").string()));
}

}  // namespace
}  // namespace platform
