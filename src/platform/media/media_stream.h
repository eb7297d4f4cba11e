#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/graphics/yuv_planes.h"
#include "platform/result.h"

namespace platform {

// What a media file holds, known once it is open.
struct MediaInfo {
  bool hasVideo = false;
  int width = 0;
  int height = 0;
  double frameRate = 0.0;
  long long frameCount = 0;
  // Seconds; 0 when unknown (a live stream). A stream read from the start only that does not
  // announce its length has it estimated from its size and bit rate.
  double duration = 0.0;
  bool hasAudio = false;
  int sampleRate = 0;
  int channels = 0;  // 1 or 2: wider tracks are mixed down to stereo
};

// One decoded picture. It keeps the decoder's own planes until CopyPlanes copies them out, so the
// copy can run on another thread than the decoding. A stream's frames share one converter (for
// decoders that give other layouts than 4:2:0): copy them from one thread at a time.
class VideoFrame {
 public:
  virtual ~VideoFrame() = default;
  // Presentation time in seconds from the start of the stream.
  virtual double time() const = 0;
  // The picture at its own size as 4:2:0 planes with the stream's matrix and range, into
  // `planes` (whose memory is reused when large enough).
  virtual void CopyPlanes(YuvPlanes& planes) = 0;
};

// Decoded sound: interleaved float samples (-1..1) of MediaInfo's rate and channel count.
struct AudioBlock {
  double time = 0.0;
  std::vector<float> samples;
};

struct EndOfMedia {};

using MediaItem = std::variant<std::unique_ptr<VideoFrame>, AudioBlock, EndOfMedia>;

// Bytes of the source received so far, and its whole size (0 when not announced).
struct MediaTransfer {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
};

// An open media file, read in decoding order by one thread at a time. Every call may block on
// the source (a download); a cancel of the open options makes the waiting call fail at once.
class MediaStream {
 public:
  virtual ~MediaStream() = default;
  virtual const MediaInfo& info() const = 0;
  // The next decoded frame or block of sound, the end, or why there is none.
  virtual Result<MediaItem> Read() = 0;
  // Goes back to the key frame at or before `seconds`; the next reads start there.
  virtual Result<bool> Seek(double seconds) = 0;
  virtual MediaTransfer transfer() const = 0;
};

}  // namespace platform
