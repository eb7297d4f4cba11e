#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "backends/backend_only.h"
#include "backends/media/ffmpeg_handles.h"
#include "platform/result.h"

namespace platform {

struct MediaFileSettings {
  // Video (H.264 through libx264); no video when the width is 0.
  int width = 0;
  int height = 0;
  int framesPerSecond = 30;
  // Sound; none when the rate is 0. The container decides the codec: AAC in .mp4 and .m4a,
  // PCM in .wav, Vorbis in .ogg, MP3 in .mp3.
  int sampleRate = 0;
  int channels = 1;
};

// Writes a media file with libavformat and libavcodec. The same input gives the same bytes on
// every run (one encoder thread, no dates or version strings in the container), and MP4 files
// carry their index first so that they play while they download.
class MediaFileWriter {
 public:
  static Result<std::unique_ptr<MediaFileWriter>> Create(const std::filesystem::path& file,
                                                         const MediaFileSettings& settings);
  ~MediaFileWriter();
  MediaFileWriter(const MediaFileWriter&) = delete;
  MediaFileWriter& operator=(const MediaFileWriter&) = delete;

  // One picture of width × height BGR pixels, rows from the top, `stride` bytes apart.
  Result<bool> AddFrame(const std::uint8_t* bgr, int stride);
  // Interleaved float samples (-1..1) of the settings' channel count.
  Result<bool> AddSound(std::span<const float> samples);
  // Flushes the encoders and writes the index; the file is complete only after this.
  Result<bool> Finish();

 private:
  struct Track {
    AvCodecContextPtr codec;
    AVStream* stream = nullptr;
    std::int64_t next = 0;  // time stamp of the next frame, in the codec's time base
  };
  MediaFileWriter() = default;
  Result<bool> Encode(Track& track, AVFrame* frame);
  Result<bool> EncodeSoundFrames(bool flush);

  AVFormatContext* format_ = nullptr;
  MediaFileSettings settings_;
  Track video_;
  Track audio_;
  SwsPtr scaler_;
  SwrPtr resampler_;
  AvFramePtr picture_;
  AvFramePtr sound_;
  AvPacketPtr packet_{av_packet_alloc()};
  std::vector<float> soundQueue_;
  bool finished_ = false;
};

}  // namespace platform
