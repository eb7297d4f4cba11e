#pragma once

#include <memory>

#include "backends/backend_only.h"
#include "backends/media/ffmpeg_handles.h"
#include "platform/codec/image_limits.h"
#include "platform/media/video_decoder.h"

namespace platform {

class FfmpegInput;
class FfmpegFrameConverter;

// A media file opened with libavformat and decoded with libavcodec: the best video track as
// frames (copied out as 4:2:0 planes when asked), the best sound track as float blocks
// (libswresample). Decoders run on the calling thread only, so a stream costs one core at most.
class FfmpegMediaStream : public MediaStream {
 public:
  // A video track whose frames are past `frameLimits` is refused.
  static Result<std::unique_ptr<MediaStream>> Open(const MediaInput& input,
                                                   const MediaOpenOptions& options,
                                                   const ImageLimits& frameLimits = {});
  ~FfmpegMediaStream() override;

  const MediaInfo& info() const override { return info_; }
  Result<MediaItem> Read() override;
  Result<bool> Seek(double seconds) override;
  MediaTransfer transfer() const override;

 private:
  FfmpegMediaStream(std::unique_ptr<FfmpegInput> input, std::string location);
  Result<bool> OpenDecoders(const MediaOpenOptions& options, const ImageLimits& frameLimits);
  // A decoded frame or block when the decoders have one; false when they need more packets.
  Result<bool> Receive(MediaItem& item);
  Result<bool> Feed();
  std::string Describe(int code) const;
  AudioBlock Resample(const AVFrame& frame);

  std::unique_ptr<FfmpegInput> input_;
  std::string location_;
  MediaInfo info_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  AvCodecContextPtr video_;
  AvCodecContextPtr audio_;
  SwrPtr resampler_;
  std::shared_ptr<FfmpegFrameConverter> converter_;
  AvPacketPtr packet_{av_packet_alloc()};
  AvFramePtr frame_{av_frame_alloc()};
  double origin_ = 0.0;  // the time stamp the stream starts at, in seconds
  bool flushed_ = false;
  std::uint64_t maxBytes_ = 0;
  bool videoDone_ = true;
  bool audioDone_ = true;
};

}  // namespace platform
