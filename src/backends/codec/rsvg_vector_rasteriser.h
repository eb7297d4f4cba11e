#pragma once

#include "backends/backend_only.h"
#include "platform/codec/image_limits.h"
#include "platform/codec/vector_image_rasteriser.h"

namespace platform {

// SVG pictures drawn by librsvg onto a cairo image surface.
class RsvgVectorRasteriser : public VectorImageRasteriser {
 public:
  explicit RsvgVectorRasteriser(ImageLimits limits = {}) : limits_(limits) {}

  Result<Image> Rasterise(std::span<const std::uint8_t> file, float scale) const override;

 private:
  ImageLimits limits_;
};

}  // namespace platform
