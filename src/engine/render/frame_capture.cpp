/*
 * Turns a captured frame into an image by copying its rows in reverse order, so its last row
 * becomes the image's first.
 */
#include "engine/render/frame_capture.h"

#include <cstring>

namespace engine {

platform::Image ToImage(const CapturedFrame& frame) {
  platform::Image image;
  // Refuses a pixel count that disagrees with the size, since the row copies below rely on it.
  if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height) return image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgba.resize(frame.pixels.size() * 4);
  const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
  for (int row = 0; row < frame.height; ++row)
    std::memcpy(image.rgba.data() + (frame.height - 1 - row) * rowBytes,
                frame.pixels.data() + static_cast<std::size_t>(row) * frame.width, rowBytes);
  return image;
}

}  // namespace engine
