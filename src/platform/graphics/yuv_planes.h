#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// How a picture's Y'CbCr values map to RGB.
enum class YuvMatrix { Bt601, Bt709 };

// A video picture as the decoder gives it, 4:2:0: a luma plane of width × height bytes and two
// chroma planes (Cb, Cr) of half the width and height, rounded up; rows from the top, packed.
// Limited range puts black at 16 and white at 235 (chroma 16..240); full range uses 0..255.
struct YuvPlanes {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> y;
  std::vector<std::uint8_t> u;
  std::vector<std::uint8_t> v;
  YuvMatrix matrix = YuvMatrix::Bt601;
  bool fullRange = false;

  int chromaWidth() const { return (width + 1) / 2; }
  int chromaHeight() const { return (height + 1) / 2; }
  // The planes hold exactly what the size asks.
  bool complete() const {
    const auto luma = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const auto chroma = static_cast<std::size_t>(chromaWidth()) * chromaHeight();
    return width > 0 && height > 0 && y.size() == luma && u.size() == chroma && v.size() == chroma;
  }
};

}  // namespace platform
