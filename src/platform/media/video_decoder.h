#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/media_stream.h"
#include "platform/result.h"

namespace platform {

// Where a media file comes from: a local path, a file:// or http(s) URL, or bytes in memory (a
// clip inside a content bundle). With bytes the location only names the file in messages.
struct MediaInput {
  std::string location;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  // The container when the caller knows it ("mp3", "ogg", "wav", "aac", "mp4"); empty: probed.
  std::string format;
};

struct MediaOpenOptions {
  bool video = true;
  bool audio = true;
  // Read once from start to end and never seek: a download is not asked for ranges (a
  // container's trailing chunks are skipped rather than fetched ahead).
  bool sequential = false;
  // A source that delivers nothing for this long fails.
  std::chrono::milliseconds stallTimeout{10'000};
  // A source that sends more than this many bytes fails (a body without end); zero: no limit.
  std::uint64_t maxBytes = 0;
  // Set from any thread to make the open or a waiting read fail at once.
  std::shared_ptr<const std::atomic<bool>> cancelled;
};

// Opens media files for decoding (video and sound tracks).
class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  virtual Result<std::unique_ptr<MediaStream>> Open(const MediaInput& input,
                                                    const MediaOpenOptions& options) const = 0;
};

}  // namespace platform
