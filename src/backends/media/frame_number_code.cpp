/*
 * Paints a number into a picture twice, as black and white blocks and as digits. Draw places the
 * blocks through Block, so a reader passing the same size finds them again.
 */
#include "backends/media/frame_number_code.h"

#include <opencv2/imgproc.hpp>
#include <string>

namespace platform {

cv::Rect FrameNumberCode::Block(int bit, int width, int height) {
  // Two blocks of margin on either side keep the code clear of the scaler's edge effects.
  const int side = width / (kBits + 4);
  // At 640 by 360 a side is 640 / 16 = 40: bit 0 starts at x = 80, bit 11 ends at 560, and rows 11
  // to 55 are filled.
  return {side * (bit + 2), height / 32, side, std::max(2, height / 8)};
}

void FrameNumberCode::Draw(cv::Mat& bgr, int number) {
  const int width = bgr.cols;
  const int height = bgr.rows;
  cv::rectangle(bgr, {0, 0, width, height / 32 * 2 + std::max(2, height / 8)}, {128, 128, 128},
                cv::FILLED);
  for (int bit = 0; bit < kBits; ++bit) {
    // Bits from kBits up are not drawn, so the blocks repeat after 4095.
    const bool one = (number >> bit) & 1;
    cv::rectangle(bgr, Block(bit, width, height),
                  one ? cv::Scalar(255, 255, 255) : cv::Scalar(0, 0, 0), cv::FILLED);
  }
  const double scale = height / 120.0;
  const std::string digits = std::to_string(number);
  const cv::Point origin(width / 10, height * 2 / 3);
  cv::putText(bgr, digits, origin, cv::FONT_HERSHEY_DUPLEX, scale, {0, 0, 0},
              std::max(1, static_cast<int>(scale * 6)), cv::LINE_AA);
  cv::putText(bgr, digits, origin, cv::FONT_HERSHEY_DUPLEX, scale, {255, 255, 255},
              std::max(1, static_cast<int>(scale * 2)), cv::LINE_AA);
}

}  // namespace platform
