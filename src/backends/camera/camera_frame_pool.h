#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "backends/backend_only.h"
#include "platform/tracking/camera_frame.h"

namespace platform {

// Frames a camera source fills again once nobody else holds them, so a running camera allocates
// nothing per frame (a 720×1280 picture is 2.7 MB, and fresh memory that large costs page faults
// on every frame). A frame still held by the frame loop or a tracker is never written: the pool
// only reuses a frame whose last other reference has gone. Used from one thread.
class CameraFramePool {
 public:
  // At most this many frames are kept; beyond them (everything held elsewhere) a frame is made
  // afresh and not kept.
  explicit CameraFramePool(std::size_t capacity = 6) : capacity_(capacity) {}

  // A frame with room for width × height RGB pixels; its other members are the caller's to set.
  std::shared_ptr<CameraFrame> Acquire(int width, int height);

 private:
  std::size_t capacity_;
  std::vector<std::shared_ptr<CameraFrame>> frames_;
};

}  // namespace platform
