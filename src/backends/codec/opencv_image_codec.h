/*
 * Converts between image files and RGBA pixels through OpenCV; the size limits given at
 * construction are its sole state and apply to decoding, not to encoding.
 */
#pragma once

#include "backends/backend_only.h"
#include "platform/codec/image_codec.h"

namespace platform {

class OpenCvImageCodec : public ImageCodec {
 public:
  explicit OpenCvImageCodec(ImageLimits limits = {}) : limits_(limits) {}

  Result<Image> Decode(std::span<const std::uint8_t> file) const override;
  Result<std::vector<std::uint8_t>> EncodePng(const Image& image) const override;
  Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality) const override;

 private:
  ImageLimits limits_;
};

}  // namespace platform
