#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/codec/image.h"
#include "platform/codec/image_limits.h"
#include "platform/result.h"

namespace platform {

// Turns PNG and JPEG files into pixels and back.
class ImageCodec {
 public:
  virtual ~ImageCodec() = default;

  // Grey, colour, with or without alpha, 8 or 16 bits a channel: all become 8-bit RGBA
  // (opaque when the file has no alpha). Other formats, damaged or truncated files and pictures
  // beyond the decoder's ImageLimits are refused.
  virtual Result<Image> Decode(std::span<const std::uint8_t> file) const = 0;
  virtual Result<std::vector<std::uint8_t>> EncodePng(const Image& image) const = 0;
  // `quality` from 0 to 100; JPEG keeps no alpha.
  virtual Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality) const = 0;
};

}  // namespace platform
