#pragma once

#include <opencv2/core.hpp>

#include "backends/backend_only.h"

namespace platform {

// How a sample clip's frame shows its own number, so that a test can read which frame is on a
// texture: a band across the top of `kBits` blocks, bit 0 first, white for a one and black for
// a zero, with the number written in digits below it.
struct FrameNumberCode {
  static constexpr int kBits = 12;
  // The block of `bit` in a picture of that size, in rows from the top.
  static cv::Rect Block(int bit, int width, int height);
  static void Draw(cv::Mat& bgr, int number);
};

}  // namespace platform
