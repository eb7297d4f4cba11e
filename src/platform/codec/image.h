#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A picture as 8-bit RGBA pixels, row by row from the top, four bytes a pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool operator==(const Image&) const = default;
};

}  // namespace platform
