#pragma once

#include "backends/backend_only.h"
#include "platform/codec/image_limits.h"
#include "platform/media/video_decoder.h"

namespace platform {

// Video frames past `frameLimits` are refused when the stream opens.
class FfmpegVideoDecoder : public VideoDecoder {
 public:
  explicit FfmpegVideoDecoder(ImageLimits frameLimits = {}) : frameLimits_(frameLimits) {}
  Result<std::unique_ptr<MediaStream>> Open(const MediaInput& input,
                                            const MediaOpenOptions& options) const override;

 private:
  ImageLimits frameLimits_;
};

}  // namespace platform
