#include "backends/camera/camera_frame_pool.h"

namespace platform {

std::shared_ptr<CameraFrame> CameraFramePool::Acquire(int width, int height) {
  std::shared_ptr<CameraFrame> frame;
  // Only the pool holds it: no other thread can reach the frame any more.
  for (const auto& kept : frames_)
    if (kept.use_count() == 1) {
      frame = kept;
      break;
    }
  if (!frame) {
    frame = std::make_shared<CameraFrame>();
    if (frames_.size() < capacity_) frames_.push_back(frame);
  }
  frame->width = width;
  frame->height = height;
  frame->rgb.resize(static_cast<std::size_t>(width) * height * 3);
  return frame;
}

}  // namespace platform
