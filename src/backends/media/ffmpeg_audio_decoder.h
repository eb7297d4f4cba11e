#pragma once

#include "backends/backend_only.h"
#include "platform/media/audio_decoder.h"

namespace platform {

// Decodes the sound track of any container libavformat reads.
class FfmpegAudioDecoder : public AudioDecoder {
 public:
  Result<DecodedAudio> Decode(std::span<const std::uint8_t> file) const override;
};

}  // namespace platform
