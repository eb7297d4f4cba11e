#pragma once

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/camera_calibration.h"
#include "platform/result.h"

namespace platform {

// A printed chessboard: its inner corners across and down (a board of 10 by 7 squares has 9x6)
// and the side of one square in millimetres.
struct Chessboard {
  int columns = 9;
  int rows = 6;
  double squareMillimetres = 25;
};

// Finds the board's corners in an 8-bit picture (grey or RGB) to a tenth of a pixel; empty when
// the whole board is not seen.
std::vector<cv::Point2f> FindChessboard(const cv::Mat& picture, const Chessboard& board);

// The camera model and lens distortion that best explain the boards' corners seen in `views`
// (each the corners FindChessboard found in a picture of `size`). Fewer than three views, or a
// fit that does not converge, is an error saying so.
Result<CameraCalibration> CalibrateFromChessboards(
    const std::vector<std::vector<cv::Point2f>>& views, cv::Size size, const Chessboard& board);

}  // namespace platform
