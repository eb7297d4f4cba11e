/*
 * Turns pictures of a chessboard into a camera model in two steps. Each picture is searched for
 * the board's inner corners, which are then refined to a fraction of a pixel; the corner lists of
 * several pictures are fitted together into focal lengths, a centre and distortion coefficients.
 * Both steps run through the corners row by row, and that shared order is what pairs a seen corner
 * with its place on the board.
 */
#include "backends/camera/chessboard_calibration.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace platform {

std::vector<cv::Point2f> FindChessboard(const cv::Mat& picture, const Chessboard& board) {
  cv::Mat grey = picture;
  // The conversion gives grey a buffer of its own, so the caller's picture stays as it was.
  if (picture.channels() == 3) cv::cvtColor(picture, grey, cv::COLOR_RGB2GRAY);
  std::vector<cv::Point2f> corners;
  if (!cv::findChessboardCorners(
          grey, {board.columns, board.rows}, corners,
          cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE | cv::CALIB_CB_FAST_CHECK))
    return {};
  // The search window stays inside the squares around each corner: a wider one reaches the next
  // corner on a board seen small, and pulls the corners off.
  double spacing = std::numeric_limits<double>::max();
  for (int row = 0; row < board.rows; ++row)
    for (int column = 0; column + 1 < board.columns; ++column) {
      const int at = row * board.columns + column;
      spacing = std::min(spacing, cv::norm(corners[at + 1] - corners[at]));
    }
  // A smallest gap of 20 pixels gives a half window of 8; a gap under 5 still gets 2.
  const int half = std::clamp(static_cast<int>(spacing * 0.4), 2, 11);
  cv::cornerSubPix(grey, corners, {half, half}, {-1, -1},
                   {cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 40, 0.01});
  return corners;
}

Result<CameraCalibration> CalibrateFromChessboards(
    const std::vector<std::vector<cv::Point2f>>& views, cv::Size size, const Chessboard& board) {
  using Calibrated = Result<CameraCalibration>;
  if (views.size() < 3)
    return Calibrated::Failure(fmt::format(
        "the chessboard was found in {} views; a calibration needs at least 3, seen from "
        "different angles",
        views.size()));
  // The board is the plane z = 0 in millimetres: with 25 mm squares, row 1, column 2 is (50, 25,
  // 0).
  std::vector<cv::Point3f> corners;
  for (int row = 0; row < board.rows; ++row)
    for (int column = 0; column < board.columns; ++column)
      corners.emplace_back(static_cast<float>(column * board.squareMillimetres),
                           static_cast<float>(row * board.squareMillimetres), 0.f);
  // Each view needs a board list of the same length as its own corners; a mismatch makes OpenCV
  // throw, which ends as a failure below.
  const std::vector<std::vector<cv::Point3f>> boards(views.size(), corners);
  cv::Mat matrix, distortion;
  std::vector<cv::Mat> rotations, translations;
  double rms = 0;
  try {
    // The tangential terms and k3 are rarely needed by a webcam and make the fit unstable with
    // few views.
    rms = cv::calibrateCamera(boards, views, size, matrix, distortion, rotations, translations,
                              cv::CALIB_ZERO_TANGENT_DIST | cv::CALIB_FIX_K3);
  } catch (const cv::Exception& error) {
    return Calibrated::Failure(std::string("the calibration failed: ") + error.what());
  }
  if (!std::isfinite(rms) || matrix.empty())
    return Calibrated::Failure("the calibration did not converge (views too alike?)");
  CameraCalibration calibration;
  calibration.camera = {.width = size.width,
                        .height = size.height,
                        .fx = matrix.at<double>(0, 0),
                        .fy = matrix.at<double>(1, 1),
                        .cx = matrix.at<double>(0, 2),
                        .cy = matrix.at<double>(1, 2)};
  // In OpenCV's order k1, k2, p1, p2, k3, of which the flags above hold the last three at zero.
  calibration.distortion.assign(distortion.begin<double>(), distortion.end<double>());
  calibration.reprojectionError = rms;
  return Calibrated::Success(std::move(calibration));
}

}  // namespace platform
