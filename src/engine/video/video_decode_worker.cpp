/*
 * Runs one video through a pipeline of two threads. DecodeLoop opens the stream and queues frames
 * in decoded_, ConvertLoop copies their planes into ready_, and the owner takes pictures from
 * there and returns their memory through Recycle. One mutex guards the queues and flags, and one
 * condition variable wakes both threads. Seek raises generation_, so that work already in flight
 * is recognised as stale and dropped.
 */
#include "engine/video/video_decode_worker.h"

#include <limits>
#include <variant>

namespace engine {
namespace {

// Pictures decoded ahead of the one shown: enough to ride out an uneven frame, few enough that
// four 720p players stay within a few tens of megabytes.
constexpr std::size_t kPicturesAhead = 6;

}  // namespace

VideoDecodeWorker::VideoDecodeWorker(const platform::VideoDecoder& decoder, Settings settings) {
  // Shares the flag the destructor sets, so it must be in place before the settings move into the
  // thread.
  settings.options.cancelled = cancelled_;
  decoder_ = std::thread([this, &decoder, settings = std::move(settings)]() mutable {
    DecodeLoop(decoder, std::move(settings));
  });
  converter_ = std::thread([this] { ConvertLoop(); });
}

VideoDecodeWorker::~VideoDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Lets go of a decoder thread blocked in Open or Read, where it cannot see stopping_; otherwise
  // the join below could wait on the source.
  cancelled_->store(true);
  wake_.notify_all();
  decoder_.join();
  converter_.join();
}

std::optional<platform::MediaInfo> VideoDecodeWorker::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::string VideoDecodeWorker::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::optional<double> VideoDecodeWorker::NextTime() const {
  std::lock_guard lock(mutex_);
  if (ready_.empty()) return std::nullopt;
  return ready_.front().time;
}

std::optional<VideoPicture> VideoDecodeWorker::TakeNext() {
  std::optional<VideoPicture> next;
  {
    std::lock_guard lock(mutex_);
    if (ready_.empty()) return next;
    next = std::move(ready_.front());
    ready_.pop_front();
  }
  // A taken picture leaves room, which the decoder may be waiting for.
  wake_.notify_all();
  return next;
}

void VideoDecodeWorker::Recycle(VideoPicture picture) {
  std::lock_guard lock(mutex_);
  if (spare_.size() < kPicturesAhead) spare_.push_back(std::move(picture.planes));
}

std::vector<platform::AudioBlock> VideoDecodeWorker::TakeAudio() {
  std::lock_guard lock(mutex_);
  return std::exchange(audio_, {});
}

bool VideoDecodeWorker::ended() const {
  std::lock_guard lock(mutex_);
  // The converting_ count covers a picture being copied, which is in neither queue at that moment.
  return decodedAll_ && !seekTarget_ && decoded_.empty() && converting_ == 0 && ready_.empty();
}

// Two quick seeks leave just the last target, since the decoder thread picks it up later.
void VideoDecodeWorker::Seek(double seconds) {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    seekTarget_ = seconds;
    decoded_.clear();
    for (VideoPicture& picture : ready_) spare_.push_back(std::move(picture.planes));
    ready_.clear();
    audio_.clear();
    held_.reset();
    decodedAll_ = false;
  }
  wake_.notify_all();
}

// The caller must hold mutex_. With 2 decoded, 1 converting and 3 ready, the sum is 6 and decoding
// pauses.
bool VideoDecodeWorker::Full() const {
  return decoded_.size() + static_cast<std::size_t>(converting_) + ready_.size() >= kPicturesAhead;
}

void VideoDecodeWorker::Fail(std::string error) {
  {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = std::move(error);
  }
  wake_.notify_all();
}

void VideoDecodeWorker::Offer(std::unique_ptr<platform::VideoFrame> frame, unsigned generation) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    // After a seek to 5.0, frames at 4.96 and 5.00 are held in turn; the one at 5.04 releases 5.00
    // and follows it. The limit then drops to minus infinity, so later frames pass straight
    // through.
    if (frame->time() <= holdUntil_) {
      held_ = std::move(frame);
      return;
    }
    if (held_) decoded_.push_back({std::move(held_), generation});
    decoded_.push_back({std::move(frame), generation});
    holdUntil_ = -std::numeric_limits<double>::infinity();
  }
  wake_.notify_all();
}

void VideoDecodeWorker::DecodeLoop(const platform::VideoDecoder& decoder, Settings settings) {
  auto opened = decoder.Open(settings.input, settings.options);
  if (!opened) {
    if (!cancelled_->load()) Fail(opened.Error());
    return;
  }
  std::unique_ptr<platform::MediaStream> stream = std::move(opened).Value();
  unsigned generation = 0;
  {
    std::lock_guard lock(mutex_);
    info_ = stream->info();
    generation = generation_;
  }
  wake_.notify_all();

  while (true) {
    std::optional<double> seek;
    {
      std::unique_lock lock(mutex_);
      // A seek is served even when the queues are full or the stream has ended.
      wake_.wait(lock, [this] { return stopping_ || seekTarget_ || (!decodedAll_ && !Full()); });
      if (stopping_) return;
      if (seekTarget_) {
        seek = std::exchange(seekTarget_, std::nullopt);
        generation = generation_;
        holdUntil_ = *seek;
      }
    }
    if (seek) {
      if (auto sought = stream->Seek(*seek); !sought) return Fail(sought.Error());
      continue;
    }
    auto item = stream->Read();
    if (!item) {
      if (!cancelled_->load()) Fail(item.Error());
      return;
    }
    if (auto* frame = std::get_if<std::unique_ptr<platform::VideoFrame>>(&item.Value())) {
      Offer(std::move(*frame), generation);
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      // Sound or an end mark read before a seek must not count for the new position.
      if (generation != generation_) continue;
      if (auto* block = std::get_if<platform::AudioBlock>(&item.Value())) {
        audio_.push_back(std::move(*block));
        continue;
      }
      // The stream ended at or before the target, so its last picture is the one to show.
      if (held_) decoded_.push_back({std::move(held_), generation});
      decodedAll_ = true;
    }
    wake_.notify_all();
  }
}

void VideoDecodeWorker::ConvertLoop() {
  while (true) {
    Decoded item;
    VideoPicture picture;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !decoded_.empty(); });
      if (stopping_) return;
      item = std::move(decoded_.front());
      decoded_.pop_front();
      ++converting_;
      if (!spare_.empty()) {
        picture.planes = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    // Copied without the lock, so the frame loop is not held up meanwhile.
    picture.time = item.frame->time();
    item.frame->CopyPlanes(picture.planes);
    item.frame.reset();
    {
      std::lock_guard lock(mutex_);
      --converting_;
      // A seek during the copy makes the picture stale, and just its memory is kept.
      if (item.generation == generation_)
        ready_.push_back(std::move(picture));
      else
        spare_.push_back(std::move(picture.planes));
    }
    wake_.notify_all();
  }
}

}  // namespace engine
