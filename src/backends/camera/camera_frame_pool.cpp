#include "backends/camera/camera_frame_pool.h"

#include <atomic>

namespace platform {

std::shared_ptr<CameraFrame> CameraFramePool::Acquire(int width, int height) {
  std::shared_ptr<CameraFrame> frame;
  // Only the pool holds it: no other thread can reach the frame any more. The count is read
  // relaxed, so the fence orders the last holder's reads (before its release) before our writes.
  for (const auto& kept : frames_)
    if (kept.use_count() == 1) {
      std::atomic_thread_fence(std::memory_order_acquire);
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
