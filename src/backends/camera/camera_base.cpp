/*
 * Turns an OpenCV picture into a camera frame by stamping a pooled frame and copying the pixels
 * in, so the source may overwrite its picture afterwards.
 */
#include "backends/camera/camera_base.h"

namespace platform {

std::shared_ptr<const CameraFrame> CameraBase::MakeFrame(const cv::Mat& rgb, long long index,
                                                         double timestamp,
                                                         const CameraIntrinsics& intrinsics) {
  std::shared_ptr<CameraFrame> frame = pool_.Acquire(rgb.cols, rgb.rows);
  frame->index = index;
  frame->timestamp = timestamp;
  frame->intrinsics = intrinsics;
  // Wraps the frame's own bytes; size and type match the source, so copyTo fills them instead of
  // allocating.
  cv::Mat view(rgb.rows, rgb.cols, CV_8UC3, frame->rgb.data());
  rgb.copyTo(view);
  return frame;
}

}  // namespace platform
