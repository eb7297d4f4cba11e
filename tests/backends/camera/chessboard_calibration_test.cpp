/*
 * Renders pictures of a chessboard as a known camera would see them, finds the corners in each and
 * calibrates from those, so that the result can be compared with the camera used for rendering.
 * FindChessboard answers an empty list when the board is not found, and CalibrateFromChessboards
 * gives a calibration or an error. The second test covers both refusals.
 */
#include "backends/camera/chessboard_calibration.h"

#include <gtest/gtest.h>

#include "support/chessboard_views.h"

namespace platform {
namespace {

TEST(ChessboardCalibration, RecoversTheCameraThatTookTheViews) {
  const Chessboard board{9, 6, 25};
  // One camera is landscape, the other portrait with its centre off the middle (236, 325 instead
  // of 240, 320), so swapped sides or an assumed centre would show.
  for (const CameraIntrinsics& camera : {CameraIntrinsics{640, 480, 600, 600, 320, 240},
                                         CameraIntrinsics{480, 640, 520, 520, 236, 325}}) {
    std::vector<std::vector<cv::Point2f>> views;
    for (const cv::Mat& picture : testing_support::RenderChessboardViews(camera, board)) {
      std::vector<cv::Point2f> corners = FindChessboard(picture, board);
      if (!corners.empty()) views.push_back(std::move(corners));
    }
    ASSERT_GE(views.size(), 10u) << camera.width << "x" << camera.height;
    auto calibrated = CalibrateFromChessboards(views, {camera.width, camera.height}, board);
    ASSERT_TRUE(calibrated) << calibrated.Error();
    const CameraCalibration& found = calibrated.Value();
    // One percent of the focal length, 6 pixels for 600; the centre may be off by one percent of
    // its side, 6.4 pixels for 640.
    EXPECT_NEAR(found.camera.fx, camera.fx, camera.fx * 0.01);
    EXPECT_NEAR(found.camera.fy, camera.fy, camera.fy * 0.01);
    EXPECT_NEAR(found.camera.cx, camera.cx, camera.width * 0.01);
    EXPECT_NEAR(found.camera.cy, camera.cy, camera.height * 0.01);
    EXPECT_LT(found.reprojectionError, 0.5);
    ASSERT_GE(found.distortion.size(), 2u);
    EXPECT_NEAR(found.distortion[0], 0, 0.05) << "a distortion-free camera";
  }
}

TEST(ChessboardCalibration, APictureWithoutTheWholeBoardAndTooFewViewsAreSaidSo) {
  const CameraIntrinsics camera{640, 480, 600, 600, 320, 240};
  const std::vector<cv::Mat> pictures = testing_support::RenderChessboardViews(camera, {9, 6, 25});
  EXPECT_TRUE(FindChessboard(cv::Mat(480, 640, CV_8UC1, cv::Scalar(200)), {9, 6, 25}).empty());
  EXPECT_TRUE(FindChessboard(pictures[0], {10, 6, 25}).empty()) << "another board";
  const std::vector<std::vector<cv::Point2f>> two = {FindChessboard(pictures[0], {9, 6, 25}),
                                                     FindChessboard(pictures[1], {9, 6, 25})};
  auto calibrated = CalibrateFromChessboards(two, {640, 480}, {9, 6, 25});
  ASSERT_FALSE(calibrated);
  EXPECT_NE(calibrated.Error().find("found in 2 views; a calibration needs at least 3"),
            std::string::npos)
      << calibrated.Error();
}

}  // namespace
}  // namespace platform
