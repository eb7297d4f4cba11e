#pragma once

#include <cstdint>
#include <span>

#include "platform/result.h"

namespace platform {

// The size a PNG or JPEG file declares, read without decoding.
struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

// Reads the declared size from the PNG header chunk or the JPEG frame header and checks that
// the file is whole: a PNG's chunks must lie inside the file up to its end chunk, a JPEG's
// segments up to its scan and an end marker after it. Decoders take truncated files with a
// warning at most, and allocate whatever a header claims, so both are checked before decoding.
Result<ImageSize> ReadImageSize(std::span<const std::uint8_t> file);

}  // namespace platform
