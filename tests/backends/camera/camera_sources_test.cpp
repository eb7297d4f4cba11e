/*
 * Opens cameras from spec strings or scene descriptions and checks the frames they hand out:
 * order, index, time, pixels and the recorded truth about the pages in view. Most inputs are
 * generated in temporary folders, with colours or positions that identify each frame. Stepped
 * cameras give the next frame on each call whatever time is passed, while real-time ones choose by
 * the time given. A camera built directly has to be opened before frames are taken, whereas
 * OpenCameraSource returns one that is ready.
 */
#include "backends/camera/camera_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/camera/synthetic_camera.h"
#include "platform/capture_log_sink.h"
#include "support/chessboard_views.h"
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
  // The temporary stream is destroyed at the end of the statement, so the bytes are in the file
  // before the source is opened.
  std::ofstream(folder.path() / "bad.mp4") << "not a video";
  struct Case {
    std::string spec, error;
  };
  // The text before the colon chooses the kind of source, and each kind reports its own failure.
  // The last spec has no known kind at all.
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
  // Asking for no camera is a success that holds a null pointer, so a caller has to test the value
  // as well as the result.
  auto none = OpenCameraSource("none", {});
  ASSERT_TRUE(none);
  EXPECT_EQ(none.Value(), nullptr);
}

TEST(CameraSources, PicturesInNameOrderSteppedOrInRealTime) {
  TemporaryFolder folder;
  // Written as 2, 0, 1 so that the order of creation differs from the order of the names; a source
  // that followed the former would fail.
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
  // OpenCV writes the picture with blue first, but frames are RGB, so the value that tells the
  // pictures apart, 0, 100 or 200, is the third byte of the first pixel.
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
  // Pictures are 1/30 s apart by default, so at 0.01 s the second one is not due yet.
  EXPECT_FALSE(live.Value()->TakeFrame(0.01)) << "nothing new before the next picture is due";
  // At 1 s picture 30 would be due, but the folder has three, so the last one, index 2, is given
  // and index 1 is never seen.
  EXPECT_EQ(live.Value()->TakeFrame(1.0)->index, 2) << "a late call skips to the newest frame due";
}

TEST(CameraSources, AnUndecodablePictureIsLoggedAndTheRestAreShown) {
  TemporaryFolder folder;
  for (int i : {1, 3}) {
    cv::Mat picture(48, 64, CV_8UC3, cv::Scalar(i * 50, 0, 0));
    cv::imwrite((folder.path() / ("p" + std::to_string(i) + ".png")).string(), picture);
  }
  // A JPEG's start and then noise, first and in the middle of the sequence.
  for (const char* bad : {"p0.jpg", "p2.jpg"})
    std::ofstream(folder.path() / bad) << "\xFF\xD8\xFF\xE0 noise";
  auto log = std::make_shared<CaptureLogSink>();
  // The guard routes log messages to the capturing sink while it is in scope, so it has to be in
  // place before the source is opened and starts decoding.
  ScopedLogSink guard(log);

  auto stepped =
      OpenCameraSource("images:" + folder.path().string(), {.pacing = CameraPacing::Stepped});
  ASSERT_TRUE(stepped) << stepped.Error();
  for (int index : {1, 3}) {
    auto frame = stepped.Value()->TakeFrame(0);
    ASSERT_TRUE(frame) << index;
    EXPECT_EQ(frame->index, index) << "a picture keeps its place in the sequence";
    // The time follows the place in the folder and not the count of good pictures: the second
    // frame delivered has index 3 and so time 3/30 = 0.1 s, leaving a gap where p2 was skipped.
    EXPECT_NEAR(frame->timestamp, index / 30.0, 1e-9);
    EXPECT_EQ(frame->rgb[2], index * 50);
  }
  EXPECT_FALSE(stepped.Value()->TakeFrame(0));
  for (const char* bad : {"p0.jpg", "p2.jpg"})
    EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string(bad) + " cannot be decoded; skipped"))
        << bad;

  auto live =
      OpenCameraSource("images:" + folder.path().string(), {.pacing = CameraPacing::RealTime});
  ASSERT_TRUE(live);
  EXPECT_EQ(live.Value()->TakeFrame(1.0)->index, 3) << "a late call skips to the newest frame due";

  // With the two good pictures gone the folder still holds files with picture names, so this
  // reaches a different error from that of an empty folder.
  for (int i : {1, 3}) std::filesystem::remove(folder.path() / ("p" + std::to_string(i) + ".png"));
  auto none = OpenCameraSource("images:" + folder.path().string(), {});
  ASSERT_FALSE(none);
  EXPECT_NE(none.Error().find("no picture of the folder can be decoded"), std::string::npos)
      << none.Error();
}

TEST(CameraSources, VideoFileFramesCarryTheirTimes) {
  auto video = OpenCameraSource("file:" + SampleVideo(), {.pacing = CameraPacing::Stepped});
  ASSERT_TRUE(video) << video.Error();
  EXPECT_EQ(video.Value()->Intrinsics().width, 320);
  int frames = 0;
  double last = -1;
  // The time passed stays 0, yet the stepped source moves on each call; the loop ends when it
  // returns null at the end of the video.
  while (auto frame = video.Value()->TakeFrame(0)) {
    EXPECT_GT(frame->timestamp, last);
    last = frame->timestamp;
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  // The first frame is at time 0, so the thirtieth, at 15 frames per second, is at 29/15 s, about
  // 1.93 s.
  EXPECT_NEAR(last, 29 / 15.0, 1e-6);
  EXPECT_FALSE(video.Value()->SetTorch(true));
  EXPECT_FALSE(video.Value()->SetFacing(CameraFacing::Front));
}

TEST(SyntheticCamera, WritesTheTruthOfEveryFrame) {
  TemporaryFolder folder;
  SyntheticScene scene{.width = 160, .height = 120, .frameCount = 3};
  // The page faces the camera at depth 0.5 and moves sideways from the centre at frame 0 to x =
  // 0.6 at frame 2. It is 0.2 wide, so by then it spans 0.5 to 0.7 and is past the edge of the
  // view.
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
  // Corners 0 and 2 lie diagonally opposite, so in a picture 160 wide a rectangle centred on x =
  // 80 has them adding up to 160, whatever its size.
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
  // One line is written for each frame delivered, the one without the page included; the extra
  // call past the end adds none.
  EXPECT_EQ(lines, 3);
}

TEST(SyntheticScene, SpecsNameAJsonSceneOrPictures) {
  TemporaryFolder folder;
  cv::imwrite((folder.path() / "page.png").string(),
              cv::Mat(40, 30, CV_8UC3, cv::Scalar(10, 200, 30)));
  // The picture is named relative to the scene file's folder, and the page takes its name from the
  // file name without the extension.
  std::ofstream(folder.path() / "scene.json")
      << R"({"width": 320, "height": 240, "frames": 12, "pages": [{"picture": "page.png", "width": 0.1, "path": [{"frame": 0}, {"frame": 9}]}]})";
  auto fromJson = SyntheticScene::FromSpec((folder.path() / "scene.json").string());
  ASSERT_TRUE(fromJson) << fromJson.Error();
  EXPECT_EQ(fromJson.Value().width, 320);
  ASSERT_EQ(fromJson.Value().pages.size(), 1u);
  EXPECT_EQ(fromJson.Value().pages[0].name, "page");
  // A page is present up to and including its last keyframe, here 9, although the scene itself
  // runs for 12 frames.
  EXPECT_TRUE(fromJson.Value().pages[0].PresentAt(9));
  EXPECT_FALSE(fromJson.Value().pages[0].PresentAt(10));

  const std::string page = (folder.path() / "page.png").string();
  auto pictures = SyntheticScene::FromSpec(page + "," + page);
  ASSERT_TRUE(pictures) << pictures.Error();
  EXPECT_EQ(pictures.Value().pages.size(), 2u);
  EXPECT_FALSE(pictures.Value().pages[1].PresentAt(0)) << "one page after another";

  // A page needs at least one keyframe, so an empty path makes the whole scene invalid.
  std::ofstream(folder.path() / "bad.json")
      << R"({"pages": [{"picture": "page.png", "path": []}]})";
  EXPECT_FALSE(SyntheticScene::FromSpec((folder.path() / "bad.json").string()));
}

TEST(SyntheticScene, MembersOutOfRangeAreRefusedByName) {
  TemporaryFolder folder;
  cv::imwrite((folder.path() / "page.png").string(),
              cv::Mat(40, 30, CV_8UC3, cv::Scalar(10, 200, 30)));
  struct Case {
    const char* scene;  // members of the scene besides its page
    const char* page;   // members of the page besides its picture and path
    const char* fragment;
  };
  // The first two sizes have sides that each fit a 32-bit integer but products, 10 and 32 thousand
  // million pixels, that do not. 1e300 is a finite double, so a check for infinity alone would let
  // it through; it needs a real upper limit.
  const std::vector<Case> cases = {
      {R"("width": 100000, "height": 100000)", "", "width 100000 x height 100000"},
      {R"("width": 2000000000, "height": 16)", "", "width 2000000000 x height 16"},
      {R"("fps": 1e300)", "", "fps"},
      {R"("noise": -1)", "", "noise -1"},
      {R"("motionBlur": 1e300)", "", "motionBlur"},
      {R"("lighting": 1e300)", "", "lighting"},
      {"", R"("occlusion": 1e300)", "pages[0]: occlusion"},
      {"", R"("occlusion": -0.5)", "pages[0]: occlusion -0.5"},
      {"", R"("width": 1e300)", "pages[0]: width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    // The commas are added only when a case supplies members, which keeps the text valid JSON;
    // otherwise the parser would fail before the range check is reached.
    std::ofstream(folder.path() / "scene.json")
        << "{" << c.scene << (*c.scene ? ", " : "") << R"("pages": [{"picture": "page.png", )"
        << c.page << (*c.page ? ", " : "") << R"("path": [{"frame": 0}, {"frame": 9}]}]})";
    auto scene = SyntheticScene::FromSpec((folder.path() / "scene.json").string());
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.Error().find(c.fragment), std::string::npos) << scene.Error();
  }
  std::ofstream(folder.path() / "scene.json")
      << R"({"pages": [{"picture": "page.png", "path": [{"frame": 0, "position": [0, 0, 1e300]}]}]})";
  auto far = SyntheticScene::FromSpec((folder.path() / "scene.json").string());
  ASSERT_FALSE(far);
  EXPECT_NE(far.Error().find("pages[0].path[0]"), std::string::npos) << far.Error();
}

TEST(SyntheticCamera, PagesCrossingTheCameraPlaneOrTouchingItRenderEveryFrame) {
  // One page jumps from in front of the camera to behind it between two frames, with motion
  // blur; one is hidden entirely by the hand right at the near plane.
  SyntheticScene scene{.width = 160, .height = 120, .frameCount = 6, .motionBlur = 1.0};
  const cv::Mat picture = SamplePicture("Targets/Magazine/cover.jpg");
  // Halfway from frame 2 to frame 3 the depth is (0.4 - 0.39998) / 2 = 0.00001, almost in the
  // camera plane, where dividing by depth sends projected corners very far out.
  scene.pages.push_back({.name = "through",
                         .picture = picture,
                         .width = 0.21,
                         .path = {{0, {0.1, 0, 0.4}, {0, 0, 0}},
                                  {2, {0.1, 0, 0.4}, {0, 0, 0}},
                                  {3, {0.1, 0, -0.39998}, {0, 0, 0}},
                                  {5, {0.1, 0, -0.4}, {0, 0, 0}}}});
  // At 100 wide and 0.0201 away this page reaches far beyond the view on every side, and it stays
  // there for all six frames.
  scene.pages.push_back({.name = "near",
                         .picture = picture,
                         .width = 100,
                         .path = {{0, {0, 0, 0.0201}, {0, 0, 0}}, {5, {0, 0, 0.0201}, {0, 0, 0}}},
                         .occlusion = 1});
  SyntheticCamera camera("synthetic:test", scene, CameraPacing::Stepped, {});
  ASSERT_EQ(camera.Open(), "");
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(camera.TakeFrame(0));
    EXPECT_EQ(camera.lastTruth()[0].present, frame <= 2) << "behind the camera, out of the view";
  }
}

// A page that comes nearer and turns, with motion blur, over the sample background: each frame's
// page region differs in size from the last one's.
SyntheticScene MovingPageScene() {
  SyntheticScene scene{.width = 200, .height = 160, .frameCount = 8, .motionBlur = 2.0};
  scene.pages.push_back(
      {.name = "cover",
       .picture = SamplePicture("Targets/Magazine/cover.jpg"),
       .width = 0.2,
       .path = {{0, {-0.05, 0, 0.6}, {0, 0, 0}}, {7, {0.03, 0.02, 0.3}, {20, 30, 10}}},
       .occlusion = 0.1});
  return scene;
}

// The sizes are compared first so that std::equal cannot run past the end of the picture. The
// picture is read as one block, so it must be continuous, with three bytes a pixel in the frame's
// channel order.
bool SamePicture(const std::vector<std::uint8_t>& rgb, const cv::Mat& expected) {
  return rgb.size() == expected.total() * 3 && std::equal(rgb.begin(), rgb.end(), expected.data);
}

TEST(SyntheticCamera, FramesRenderedAheadInReusedMemoryAreTheFramesOfTheScene) {
  const SyntheticScene scene = MovingPageScene();
  // This renderer makes each expected frame separately, so memory left over from an earlier frame
  // in the camera would show up as a difference.
  const SyntheticRenderer fresh(scene);
  SyntheticCamera stepped("synthetic:test", scene, CameraPacing::Stepped, {});
  ASSERT_EQ(stepped.Open(), "");
  std::vector<std::shared_ptr<const CameraFrame>> held;  // frames in use are never written
  for (int f = 0; f < scene.frameCount; ++f) {
    SCOPED_TRACE(f);
    auto frame = stepped.TakeFrame(0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->index, f);
    EXPECT_TRUE(SamePicture(frame->rgb, fresh.Render(f).rgb));
    EXPECT_EQ(stepped.lastTruth()[0].corners, fresh.Truth(f)[0].corners);
    // Keeping every second frame mixes memory still in use with memory that can be taken again.
    // The held frames are compared once more after the loop, when all later frames have been
    // rendered.
    if (f % 2 == 0) held.push_back(frame);
  }
  for (const auto& frame : held)
    EXPECT_TRUE(SamePicture(frame->rgb, fresh.Render(static_cast<int>(frame->index)).rgb))
        << frame->index;
  EXPECT_FALSE(stepped.TakeFrame(0)) << "the sequence ends";

  // In real time a late call skips the frame rendered ahead and gets the one due.
  SyntheticCamera live("synthetic:test", scene, CameraPacing::RealTime, {});
  ASSERT_EQ(live.Open(), "");
  ASSERT_EQ(live.TakeFrame(0)->index, 0);
  // Frame 5 is due at 5 / fps, so frames 1 to 4 are dropped, including any already prepared.
  auto late = live.TakeFrame(5.0 / scene.fps);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->index, 5);
  EXPECT_TRUE(SamePicture(late->rgb, fresh.Render(5).rgb));
  live.Close();
  ASSERT_EQ(live.Open(), "") << "opened again, it starts over";
  EXPECT_EQ(live.TakeFrame(0)->index, 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A calibrated source gives its pictures the calibration's model and, for a lens that distorts,
// pictures undistorted to it: a chessboard seen through a barrel-distorting lens comes out as the
// distortion-free view. A front source faces the user.
TEST(CameraSources, ACalibratedSourceTakesTheModelAndUndistortsItsPictures) {
  TemporaryFolder folder;
  const CameraIntrinsics camera{640, 480, 600, 600, 316, 244};
  const CameraCalibration calibration{camera, {-0.3, 0.1, 0, 0, 0}};
  // A view with the board off the picture's centre, where the lens bends it most.
  const cv::Mat sharp = testing_support::RenderChessboardViews(camera, {9, 6, 25})[5];
  // Through the lens: each pixel of the distorted picture shows the undistorted point it maps to.
  const cv::Matx33d matrix(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
  // Row by row with x innermost, the point for pixel (x, y) is at y * 640 + x, the layout the map
  // below needs.
  std::vector<cv::Point2f> distorted, undistorted;
  for (int y = 0; y < camera.height; ++y)
    for (int x = 0; x < camera.width; ++x) distorted.emplace_back(x, y);
  // Giving the camera matrix again as the last argument returns the points in pixels; without it
  // they would be in normalized coordinates and useless as a map.
  cv::undistortPoints(distorted, undistorted, matrix, calibration.distortion, cv::noArray(),
                      matrix);
  // The map uses the vector's memory without copying it, so the vector has to stay alive and
  // unchanged until remap is done.
  cv::Mat map(camera.height, camera.width, CV_32FC2, undistorted.data());
  cv::Mat seen;
  cv::remap(sharp, seen, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::Mat seenRgb;
  // All three channels are equal, so the change from BGR to RGB on loading cannot affect the
  // comparison.
  cv::cvtColor(seen, seenRgb, cv::COLOR_GRAY2BGR);
  cv::imwrite((folder / "view.png").string(), seenRgb);

  auto opened = OpenCameraSource("images:" + folder.path().string() + "?front",
                                 {.pacing = CameraPacing::Stepped, .calibration = calibration});
  ASSERT_TRUE(opened) << opened.Error();
  EXPECT_EQ(opened.Value()->Intrinsics(), camera);
  EXPECT_EQ(opened.Value()->Facing(), CameraFacing::Front);
  const auto frame = opened.Value()->TakeFrame(0);
  ASSERT_TRUE(frame);
  // This wraps the frame's own memory, which is const and shared, so the picture may only be read.
  cv::Mat shown(frame->height, frame->width, CV_8UC3, const_cast<std::uint8_t*>(frame->rgb.data()));
  // The board's corners, against where the distortion-free camera sees them.
  const Chessboard board{9, 6, 25};
  const std::vector<cv::Point2f> truth = FindChessboard(sharp, board);
  // Returns the largest distance in pixels between a corner found and its true place, pairing them
  // by index. Stopping at the shorter list keeps the indexing in range when detection fails, and
  // the size check reports that failure, since the distance would then be 0.
  const auto offBy = [&](const cv::Mat& picture) {
    const std::vector<cv::Point2f> corners = FindChessboard(picture, board);
    EXPECT_EQ(corners.size(), truth.size());
    double worst = 0;
    for (std::size_t i = 0; i < std::min(corners.size(), truth.size()); ++i)
      worst = std::max(worst, cv::norm(corners[i] - truth[i]));
    return worst;
  };
  // A 9 by 6 board has 54 corners. Without them all in the sharp view there would be nothing to
  // measure against, so the test stops here.
  ASSERT_EQ(truth.size(), 54u);
  // Measuring the bent picture first proves that the lens has a visible effect, over 2 pixels, so
  // the small error after undistorting means something.
  EXPECT_GT(offBy(seen), 2.0) << "the lens bends the board";
  EXPECT_LT(offBy(shown), 0.3) << "undistorted";

  // The pictures are 4:3 and this calibration is 16:9, so opening fails before any frame is taken.
  auto otherShape =
      OpenCameraSource("images:" + folder.path().string(),
                       {.calibration = CameraCalibration{{640, 360, 500, 500, 320, 180}}});
  ASSERT_FALSE(otherShape);
  EXPECT_NE(otherShape.Error().find("the calibration is for pictures of 640x360, the camera's are "
                                    "640x480"),
            std::string::npos)
      << otherShape.Error();
}

}  // namespace
}  // namespace platform
