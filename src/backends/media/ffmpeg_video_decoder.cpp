/*
 * Opens each input as an FfmpegMediaStream, passing along the frame limits this decoder was made
 * with.
 */
#include "backends/media/ffmpeg_video_decoder.h"

#include "backends/media/ffmpeg_media_stream.h"

namespace platform {

Result<std::unique_ptr<MediaStream>> FfmpegVideoDecoder::Open(
    const MediaInput& input, const MediaOpenOptions& options) const {
  return FfmpegMediaStream::Open(input, options, frameLimits_);
}

}  // namespace platform
