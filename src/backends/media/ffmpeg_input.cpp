/*
 * Opens a media source with libavformat and keeps what the reading needs alive beside it. Bytes in
 * memory are served through ReadMemory and SeekMemory, which share one read position; other
 * sources go through libavformat's own protocols. The cancel flag is polled from inside blocking
 * reads through Interrupt, so a caller can stop an open or a read that is waiting. Once open,
 * transfer and cutShort judge progress and failure from the same I/O context that the demuxer
 * reads from.
 */
#include "backends/media/ffmpeg_input.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/dict.h>
}

namespace platform {
namespace {

constexpr int kMemoryBufferSize = 64 * 1024;

// Known names of containers to the demuxer that reads them.
const AVInputFormat* Demuxer(const std::string& format) {
  // With no demuxer given, libavformat probes the content to find one. An unknown name ends the
  // same way, since the lookup then returns null.
  if (format.empty()) return nullptr;
  if (format == "mp4" || format == "m4a" || format == "mov") return av_find_input_format("mov");
  // This needs its own mapping because libavformat's demuxer called "mpeg" reads program streams,
  // not MP3 sound.
  if (format == "mpeg") return av_find_input_format("mp3");
  return av_find_input_format(format.c_str());
}

}  // namespace

int FfmpegInput::Interrupt(void* self) {
  // A nonzero answer makes the blocking call give up with AVERROR_EXIT.
  return static_cast<FfmpegInput*>(self)->cancelled() ? 1 : 0;
}

int FfmpegInput::ReadMemory(void* opaque, std::uint8_t* buffer, int size) {
  auto& memory = *static_cast<Memory*>(opaque);
  const auto length = static_cast<std::int64_t>(memory.bytes->size());
  // The sum is done in 64 bits and fits an int again because it is at most size. With 100 bytes,
  // position 90 and size 64, count is 10; the next call gets 0 and reports the end.
  const int count = static_cast<int>(std::min<std::int64_t>(size, length - memory.position));
  if (count <= 0) return AVERROR_EOF;
  std::memcpy(buffer, memory.bytes->data() + memory.position, static_cast<std::size_t>(count));
  memory.position += count;
  return count;
}

std::int64_t FfmpegInput::SeekMemory(void* opaque, std::int64_t offset, int whence) {
  auto& memory = *static_cast<Memory*>(opaque);
  const auto length = static_cast<std::int64_t>(memory.bytes->size());
  std::int64_t target = 0;
  // AVSEEK_FORCE is a hint that may be combined with the mode, so it is masked off before
  // comparing.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return length;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = memory.position + offset;
      break;
    case SEEK_END:
      target = length + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  // Landing exactly on the length is allowed; the next read then reports the end.
  if (target < 0 || target > length) return AVERROR(EINVAL);
  memory.position = target;
  return target;
}

Result<std::unique_ptr<FfmpegInput>> FfmpegInput::Open(const MediaInput& input,
                                                       const MediaOpenOptions& options) {
  using R = Result<std::unique_ptr<FfmpegInput>>;
  QuietFfmpegLog();
  std::unique_ptr<FfmpegInput> opened(new FfmpegInput());
  opened->cancelled_ = options.cancelled;
  opened->format_ = avformat_alloc_context();
  if (!opened->format_) return R::Failure("out of memory");
  // This is set before opening so that the open itself can be cancelled. The callback keeps the
  // raw address, which stays valid because the object lives on the heap and only its unique_ptr
  // moves.
  opened->format_->interrupt_callback = {&FfmpegInput::Interrupt, opened.get()};

  if (input.bytes) {
    opened->memory_ = std::make_unique<Memory>(Memory{input.bytes, 0});
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMemoryBufferSize));
    opened->memoryIo_ =
        avio_alloc_context(buffer, kMemoryBufferSize, 0, opened->memory_.get(),
                           &FfmpegInput::ReadMemory, nullptr, &FfmpegInput::SeekMemory);
    // Until the I/O context exists nothing else owns the buffer, so it is freed by hand here.
    if (!opened->memoryIo_) {
      av_free(buffer);
      return R::Failure("out of memory");
    }
    opened->format_->pb = opened->memoryIo_;
    opened->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  }

  AVDictionary* settings = nullptr;
  // The protocols expect microseconds as text: a timeout of 10 seconds becomes "10000000".
  const std::string stall = std::to_string(
      std::chrono::duration_cast<std::chrono::microseconds>(options.stallTimeout).count());
  av_dict_set(&settings, "rw_timeout", stall.c_str(), 0);
  av_dict_set(&settings, "timeout", stall.c_str(), 0);
  if (options.sequential) av_dict_set(&settings, "seekable", "0", 0);
  // Reading a stream's description should need its first few packets, not a download's worth:
  // what was not settled then is settled by the decoders as they go.
  av_dict_set(&settings, "probesize", "32768", 0);
  // This is in microseconds, so half a second.
  av_dict_set(&settings, "analyzeduration", "500000", 0);
  const char* location = input.bytes ? "" : input.location.c_str();
  int status = avformat_open_input(&opened->format_, location, Demuxer(input.format), &settings);
  // Options that nothing consumed are still in the dictionary after the open, so it is freed on
  // success and failure alike.
  av_dict_free(&settings);
  if (status < 0) return R::Failure(AvErrorText(status));
  if (opened->format_->pb) {
    const std::int64_t size = avio_size(opened->format_->pb);
    // A source that cannot tell its size gives a negative value, kept as 0 for unknown.
    opened->total_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  }
  return R::Success(std::move(opened));
}

FfmpegInput::~FfmpegInput() {
  // A custom reader and its buffer stay ours: the context only borrowed them.
  avformat_close_input(&format_);
  if (memoryIo_) {
    // libavformat may have replaced the buffer since the open, so the current one is taken from
    // the context, not the pointer first allocated.
    av_freep(&memoryIo_->buffer);
    avio_context_free(&memoryIo_);
  }
}

MediaTransfer FfmpegInput::transfer() const {
  if (memory_) return {memory_->bytes->size(), memory_->bytes->size()};
  const AVIOContext* io = format_ ? format_->pb : nullptr;
  // This is the read position, not a running count, so a seek moves it too.
  const std::uint64_t received = io && io->pos > 0 ? static_cast<std::uint64_t>(io->pos) : 0;
  return {total_ ? std::min(received, total_) : received, total_};
}

bool FfmpegInput::cutShort() const {
  const AVIOContext* io = format_ ? format_->pb : nullptr;
  // Reaching the end is also a negative code, so it has to be excluded by name.
  return io && io->error < 0 && io->error != AVERROR_EOF;
}

}  // namespace platform
