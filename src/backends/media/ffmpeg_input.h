#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/backend_only.h"
#include "backends/media/ffmpeg_handles.h"
#include "platform/media/video_decoder.h"

namespace platform {

// An opened container: a file, a URL (read by libavformat's own protocols, with the stall
// timeout on every read) or bytes in memory through a custom reader.
class FfmpegInput {
 public:
  static Result<std::unique_ptr<FfmpegInput>> Open(const MediaInput& input,
                                                   const MediaOpenOptions& options);
  ~FfmpegInput();
  FfmpegInput(const FfmpegInput&) = delete;
  FfmpegInput& operator=(const FfmpegInput&) = delete;

  AVFormatContext* format() const { return format_; }
  bool cancelled() const { return cancelled_ && cancelled_->load(); }
  MediaTransfer transfer() const;
  // True when reading failed (a source cut off or stalled) rather than reached its end.
  bool cutShort() const;

 private:
  struct Memory {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t position = 0;
  };
  FfmpegInput() = default;
  static int Interrupt(void* self);
  static int ReadMemory(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence);

  AVFormatContext* format_ = nullptr;
  AVIOContext* memoryIo_ = nullptr;
  std::unique_ptr<Memory> memory_;
  std::shared_ptr<const std::atomic<bool>> cancelled_;
  std::uint64_t total_ = 0;
};

}  // namespace platform
