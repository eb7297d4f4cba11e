#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/result.h"

namespace platform {

// A whole sound file decoded to interleaved float samples in -1..1.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // frames × channels, interleaved
};

// Decodes the bytes of a sound file (WAV, MP3, OGG, AAC/M4A); the container is read from the bytes.
class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;
  virtual Result<DecodedAudio> Decode(std::span<const std::uint8_t> file) const = 0;
};

}  // namespace platform
