#pragma once

#include <string>

namespace platform {

// The largest picture a decoder takes, checked against the file's header before any pixel is
// decoded (a header may claim any size). Far above any target picture or texture. Video frames
// are held to the same limits: a player keeps several of them at once.
struct ImageLimits {
  int maxWidth = 8192;
  int maxHeight = 8192;
  long long maxPixels = 8192LL * 4096;  // a wide panorama fits; a full square does not

  // Why a picture of this size is refused; empty when it is taken.
  std::string Refusal(int width, int height) const;
};

}  // namespace platform
