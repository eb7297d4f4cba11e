/*
 * Carries pictures between Image and OpenCV matrices, as a view one way and a copy the other.
 */
#include "backends/tracking/image_conversion.h"

#include <opencv2/imgproc.hpp>

namespace platform {

cv::Mat RgbaView(const Image& image) {
  // cv::Mat has no read-only form, so callers must not write through the view of a const image.
  return cv::Mat(image.height, image.width, CV_8UC4, const_cast<std::uint8_t*>(image.rgba.data()));
}

std::shared_ptr<const Image> ImageFromGrey(const cv::Mat& grey) {
  auto image = std::make_shared<Image>();
  image->width = grey.cols;
  image->height = grey.rows;
  image->rgba.resize(static_cast<std::size_t>(grey.cols) * grey.rows * 4);
  // The view already has the size and type cvtColor needs, so the result lands directly in the
  // image's pixels.
  cv::Mat view = RgbaView(*image);
  cv::cvtColor(grey, view, cv::COLOR_GRAY2RGBA);
  return image;
}

}  // namespace platform
