#pragma once

#include <cstdint>
#include <vector>

#include "platform/tracking/camera_intrinsics.h"

namespace platform {

// One picture from a camera. Frames are shared read-only between the main thread and the
// trackers' workers (std::shared_ptr<const CameraFrame>), so a source never writes into a frame
// it has handed out.
struct CameraFrame {
  // Counts up from 0 in the order the source delivered its frames.
  long long index = 0;
  // Seconds on the source's clock when the picture was taken (for a file: its presentation time).
  double timestamp = 0;
  int width = 0;
  int height = 0;
  // 8-bit RGB, row by row from the top, three bytes a pixel; empty for a frame that only carries
  // time (no camera: scripted runs).
  std::vector<std::uint8_t> rgb;
  CameraIntrinsics intrinsics;

  bool HasPixels() const { return !rgb.empty(); }
};

}  // namespace platform
