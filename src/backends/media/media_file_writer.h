#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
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
  // Bits a second; 0 keeps a constant quality instead.
  int bitRate = 0;
  // Frames from one key frame to the next; 0: one a second.
  int keyFrameInterval = 0;
  // 1 gives the same bytes on every run; 0 lets the encoder use as many threads as it likes.
  int encoderThreads = 1;
  // Frames the rate control looks ahead (each held in the encoder's memory); -1: its default.
  int lookAheadFrames = -1;
  // Sound; none when the rate is 0. The container decides the codec: AAC in .mp4 and .m4a,
  // PCM in .wav, Vorbis in .ogg, MP3 in .mp3.
  int sampleRate = 0;
  int channels = 1;
  // The container by its libavformat name ("mp4"), for a file whose name does not tell it;
  // empty: from the file's extension.
  std::string container;
};

enum class PixelLayout { Bgr, Rgba };

// One picture for the writer, of any size (scaled to the file's).
struct MediaPicture {
  std::span<const std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::Bgr;
  // Bytes from one row to the next; 0: rows packed without padding.
  int stride = 0;
  // Rows from the bottom up, as a renderer reads them back.
  bool bottomRowFirst = false;
};

// Writes a media file with libavformat and libavcodec. The same input gives the same bytes on
// every run (one encoder thread, no dates or version strings in the container), and MP4 files
// carry their index first so that they play while they download. Used from one thread.
class MediaFileWriter {
 public:
  static Result<std::unique_ptr<MediaFileWriter>> Create(const std::filesystem::path& file,
                                                         const MediaFileSettings& settings);
  ~MediaFileWriter();
  MediaFileWriter(const MediaFileWriter&) = delete;
  MediaFileWriter& operator=(const MediaFileWriter&) = delete;

  // The picture of the next frame.
  Result<bool> AddFrame(const MediaPicture& picture);
  // The picture of frame `slot` (time × frame rate); false, and nothing written, for a slot not
  // after the last one written. Skipped slots show the frame before them.
  Result<bool> AddFrameAt(const MediaPicture& picture, std::int64_t slot);
  // Interleaved float samples (-1..1) of the settings' channel count, after those written.
  Result<bool> AddSound(std::span<const float> samples);
  // Samples starting at sample `position` (per channel) of the file: what overlaps samples
  // already written is cut, a gap before them is filled with silence.
  Result<bool> AddSoundAt(std::span<const float> samples, std::int64_t position);
  // Flushes the encoders and writes the index; the file is complete only after this.
  Result<bool> Finish();

  bool hasSound() const { return audio_.codec != nullptr; }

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
  std::int64_t soundAdded_ = 0;  // samples per channel handed in, silence included
  bool finished_ = false;
};

}  // namespace platform
