/*
 * Gives camera sources their picture model and turns their OpenCV pictures into frames. A source
 * asks for the model of its picture size, then passes those intrinsics back with each picture,
 * which is copied or undistorted straight into a pooled frame.
 */
#include "backends/camera/camera_base.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace platform {

Result<CameraIntrinsics> CameraBase::PictureModel(int width, int height, double verticalFov) {
  if (!calibration_)
    return Result<CameraIntrinsics>::Success(
        CameraIntrinsics::FromFieldOfView(width, height, verticalFov));
  auto model = calibration_->For(width, height);
  if (!model) return Result<CameraIntrinsics>::Failure("camera " + Name() + ": " + model.Error());
  return model;
}

std::shared_ptr<const CameraFrame> CameraBase::MakeFrame(const cv::Mat& rgb, long long index,
                                                         double timestamp,
                                                         const CameraIntrinsics& intrinsics) {
  std::shared_ptr<CameraFrame> frame = pool_.Acquire(rgb.cols, rgb.rows);
  frame->index = index;
  frame->timestamp = timestamp;
  frame->intrinsics = intrinsics;
  // Wraps the frame's own memory without copying. Because size and type already match the picture,
  // remap and copyTo write into that memory instead of allocating their own.
  cv::Mat view(rgb.rows, rgb.cols, CV_8UC3, frame->rgb.data());
  if (calibration_ && calibration_->Distorts()) {
    // The maps are costly to build, so they are kept until the picture size changes. Only the size
    // is compared, so the intrinsics must stay the same for pictures of one size.
    if (undistortX_.cols != rgb.cols || undistortX_.rows != rgb.rows) {
      // Undistorted onto the same pinhole model, so the frame's intrinsics hold for it.
      const cv::Matx33d matrix(intrinsics.fx, 0, intrinsics.cx, 0, intrinsics.fy, intrinsics.cy, 0,
                               0, 1);
      cv::initUndistortRectifyMap(matrix, calibration_->distortion, cv::noArray(), matrix,
                                  rgb.size(), CV_16SC2, undistortX_, undistortY_);
    }
    cv::remap(rgb, view, undistortX_, undistortY_, cv::INTER_LINEAR);
  } else {
    rgb.copyTo(view);
  }
  return frame;
}

}  // namespace platform
