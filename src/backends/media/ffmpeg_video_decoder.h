/*
 * Puts FFmpeg decoding behind the VideoDecoder interface, so callers need no libav types to open
 * media.
 */
#pragma once

#include "backends/backend_only.h"
#include "platform/media/video_decoder.h"

namespace platform {

class FfmpegVideoDecoder : public VideoDecoder {
 public:
  Result<std::unique_ptr<MediaStream>> Open(const MediaInput& input,
                                            const MediaOpenOptions& options) const override;
};

}  // namespace platform
