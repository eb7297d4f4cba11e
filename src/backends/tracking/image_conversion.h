#pragma once

#include <memory>
#include <opencv2/core.hpp>

#include "backends/backend_only.h"
#include "platform/codec/image.h"

namespace platform {

// An RGBA view of the image's pixels (no copy; the image must outlive it).
cv::Mat RgbaView(const Image& image);
// An opaque RGBA copy of a grey picture.
std::shared_ptr<const Image> ImageFromGrey(const cv::Mat& grey);

}  // namespace platform
