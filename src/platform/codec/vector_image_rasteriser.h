#pragma once

#include <cstdint>
#include <span>

#include "platform/codec/image.h"
#include "platform/result.h"

namespace platform {

// Draws vector pictures (SVG files) into pixels, so that interface icons are as sharp as the
// screen they are shown on.
class VectorImageRasteriser {
 public:
  virtual ~VectorImageRasteriser() = default;

  // The picture at `scale` times its own size (its width and height, else its view box), as
  // 8-bit RGBA. A file that is no SVG picture, a picture without a size and a size beyond the
  // rasteriser's ImageLimits are refused, saying why.
  virtual Result<Image> Rasterise(std::span<const std::uint8_t> file, float scale) const = 0;
};

}  // namespace platform
