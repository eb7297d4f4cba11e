// `orvanta camera calibrate` on pictures of a chessboard rendered with a known camera, and the file
// it writes used by a run.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "backends/camera/camera_calibration.h"
#include "orvanta_process.h"
#include "support/chessboard_views.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

using namespace testing_cli;

// A 640x480 picture with a focal length of 560 pixels; the last two values lie slightly off the
// picture's middle of 320, 240.
constexpr platform::CameraIntrinsics kCamera{640, 480, 560, 560, 322, 236};

class CameraCalibrateCommandTest : public ::testing::Test {
 protected:
  // Writes the rendered views as view0.png, view1.png and so on. The board given to the renderer,
  // 9 by 6 with squares of 24, has to agree with the --board and --square arguments in the tests.
  void SetUp() override {
    std::filesystem::create_directories(folder / "views");
    int index = 0;
    for (const cv::Mat& view : testing_support::RenderChessboardViews(kCamera, {9, 6, 24}))
      cv::imwrite((folder / "views" / ("view" + std::to_string(index++) + ".png")).string(), view);
    // Plain grey in the same 640x480 size as the views (cv::Mat takes rows first), so it can only
    // be left out for lacking a chessboard, not for its size.
    cv::imwrite((folder / "views" / "zblank.png").string(),
                cv::Mat(480, 640, CV_8UC1, cv::Scalar(128)));
  }
  // Reads the file back through the same reader for both the .yml and the .json output. The ASSERT
  // leaves only this helper, so the calling test goes on after a failure here.
  void ExpectTheCamera(const std::filesystem::path& file) {
    auto calibration = platform::ReadCameraCalibration(file);
    ASSERT_TRUE(calibration) << calibration.Error();
    // One percent of 560 allows 554.4 to 565.6 pixels.
    EXPECT_NEAR(calibration.Value().camera.fx, kCamera.fx, kCamera.fx * 0.01);
    EXPECT_NEAR(calibration.Value().camera.fy, kCamera.fy, kCamera.fy * 0.01);
    EXPECT_EQ(calibration.Value().camera.width, 640);
  }
  testing_support::TemporaryFolder folder;
};

TEST_F(CameraCalibrateCommandTest, FindsTheCameraFromPicturesOrACameraSource) {
  std::vector<std::string> args = {
      "camera",   "calibrate", "--board", "9x6",
      "--square", "24",        "-o",      (folder / "pictures.yml").string()};
  for (const auto& entry : std::filesystem::directory_iterator(folder / "views"))
    args.push_back(entry.path().string());
  const ProcessResult pictures = RunOrvanta(args);
  ASSERT_EQ(pictures.exitCode, 0) << pictures.err;
  EXPECT_NE(pictures.err.find("No whole chessboard in " + (folder / "views/zblank.png").string() +
                              "; left out"),
            std::string::npos)
      << pictures.err;
  // The blank picture was passed along with the views but is not counted among the 12.
  EXPECT_NE(pictures.out.find("Calibrated from 12 views of 640x480: focal length "),
            std::string::npos)
      << pictures.out;
  ExpectTheCamera(folder / "pictures.yml");

  // The same folder is now read as a camera source, and --board is left out, so the command's
  // default has to fit the 9x6 board.
  const ProcessResult camera =
      RunOrvanta({"camera", "calibrate", "--camera", "images:" + (folder / "views").string(),
                  "--square", "24", "-o", (folder / "camera.json").string()});
  ASSERT_EQ(camera.exitCode, 0) << camera.err;
  ExpectTheCamera(folder / "camera.json");

  // The run's camera takes the calibrated model in place of the field of view.
  const double fov =
      platform::ReadCameraCalibration(folder / "pictures.yml").Value().camera.VerticalFieldOfView();
  // One frame is enough for the camera line to be logged, and the run has to end with 0 though no
  // content server is started for it. The expected angle comes from the calibration file because
  // the result may differ slightly from kCamera, whose own angle is 2 * atan(240 / 560), about
  // 46.4 degrees.
  const ProcessResult run =
      RunOrvanta({"run", "--data", (folder / "data").string(), "--server", "http://127.0.0.1:9",
                  "--frames", "1", "--camera", "images:" + (folder / "views").string(),
                  "--camera-calibration", (folder / "pictures.yml").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(fmt::format("AR camera: images:{}, 640x480, vertical field of view {:.1f} "
                                     "degrees",
                                     (folder / "views").string(), fov)),
            std::string::npos)
      << run.err;
}

TEST_F(CameraCalibrateCommandTest, TooFewViewsOrPicturesOfDifferentSizesFail) {
  // Two pictures are given but only view0.png shows a board, hence "1 views" in the message.
  const ProcessResult blank =
      RunOrvanta({"camera", "calibrate", "-o", (folder / "x.yml").string(),
                  (folder / "views/zblank.png").string(), (folder / "views/view0.png").string()});
  EXPECT_EQ(blank.exitCode, 1);
  EXPECT_NE(blank.err.find("the chessboard was found in 1 views; a calibration needs at least 3"),
            std::string::npos)
      << blank.err;
  // This picture has no chessboard either, yet the error has to be about its size. view0.png comes
  // first in the arguments and so sets the expected 640x480.
  cv::imwrite((folder / "small.png").string(), cv::Mat(240, 320, CV_8UC1, cv::Scalar(128)));
  const ProcessResult sizes =
      RunOrvanta({"camera", "calibrate", "-o", (folder / "x.yml").string(),
                  (folder / "views/view0.png").string(), (folder / "small.png").string()});
  EXPECT_EQ(sizes.exitCode, 1);
  EXPECT_NE(sizes.err.find("small.png is 320x240, the first view 640x480: all views need one size"),
            std::string::npos)
      << sizes.err;
  // Both failed commands were told to write x.yml, so one check covers the two.
  EXPECT_FALSE(std::filesystem::exists(folder / "x.yml"));
}

}  // namespace
}  // namespace app
