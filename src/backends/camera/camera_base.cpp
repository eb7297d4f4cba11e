#include "backends/camera/camera_base.h"

namespace platform {

std::shared_ptr<const CameraFrame> CameraBase::MakeFrame(const cv::Mat& rgb, long long index,
                                                         double timestamp,
                                                         const CameraIntrinsics& intrinsics) {
  auto frame = std::make_shared<CameraFrame>();
  frame->index = index;
  frame->timestamp = timestamp;
  frame->width = rgb.cols;
  frame->height = rgb.rows;
  frame->intrinsics = intrinsics;
  frame->rgb.resize(rgb.total() * 3);
  cv::Mat view(rgb.rows, rgb.cols, CV_8UC3, frame->rgb.data());
  rgb.copyTo(view);
  return frame;
}

}  // namespace platform
