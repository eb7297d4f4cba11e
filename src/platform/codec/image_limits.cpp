/*
 * Checks a picture's size against the side limits, then the pixel count, and words the refusal.
 */
#include "platform/codec/image_limits.h"

#include <fmt/format.h>

namespace platform {

std::string ImageLimits::Refusal(int width, int height) const {
  if (width > maxWidth || height > maxHeight)
    return fmt::format("The image is {}x{} pixels, more than the limit of {}x{}", width, height,
                       maxWidth, maxHeight);
  // Widened before multiplying so large custom limits cannot overflow int; by default 8192x4096
  // just passes, 8192x4097 is refused.
  if (static_cast<long long>(width) * height > maxPixels)
    return fmt::format("The image is {}x{} pixels, more than the limit of {} pixels", width, height,
                       maxPixels);
  return {};
}

}  // namespace platform
