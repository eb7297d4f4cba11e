#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "backends/camera/chessboard_calibration.h"
#include "platform/tracking/camera_intrinsics.h"

namespace testing_support {

// Grey pictures of a printed chessboard as a distortion-free camera of `camera` sees it from a
// dozen different places (near and far, tilted up to 35 degrees, turned up to 30: more would make
// the order of the corners found ambiguous), sharp-edged and lightly blurred.
std::vector<cv::Mat> RenderChessboardViews(const platform::CameraIntrinsics& camera,
                                           const platform::Chessboard& board);

}  // namespace testing_support
