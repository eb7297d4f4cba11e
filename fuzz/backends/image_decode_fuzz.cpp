// Pictures from the server and from bundles: the header is read without decoding, and the
// codec refuses what is truncated or beyond its limits before it allocates the pixels.
#include "backends/codec/opencv_image_codec.h"
#include "fuzz_input.h"
#include "platform/codec/image_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Small limits keep each run fast; the check is the same at any size.
  static const platform::OpenCvImageCodec codec({.maxWidth = 512, .maxHeight = 512});
  const auto declared = platform::ReadImageSize(fuzz::AsBytes(data, size));
  const auto image = codec.Decode(fuzz::AsBytes(data, size));
  if (!image) return 0;
  fuzz::Require(declared && declared.Value() ==
                                platform::ImageSize{image.Value().width, image.Value().height},
                "a decoded picture has the size its header declares");
  fuzz::Require(image.Value().rgba.size() == 4u * image.Value().width * image.Value().height,
                "a decoded picture holds every pixel");
  return 0;
}
