/*
 * Sound is decoded on a worker thread and moved into an AudioClip from the frame loop.
 * SendWebRequest creates the Stream and its thread; Stream::Run appends decoded blocks under the
 * Stream's mutex, and Poll takes them over once per frame, creates the clip when it can and copies
 * the frames in. The request's own fields and the clip are touched by the calling side alone, so
 * the mutex guards nothing but the Stream's results. SendWebRequest, Abort and Poll all end a
 * request through Finish, which settles the error text and the clip's load state.
 */
#include "engine/audio/audio_clip_request.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/media/video_decoder.h"

namespace engine {
namespace {

// UNKNOWN breaks out to the final return, which also covers a value outside the enumeration.
std::string FormatName(AudioType type) {
  switch (type) {
    case AudioType::WAV:
      return "wav";
    case AudioType::MPEG:
      return "mp3";
    case AudioType::OGGVORBIS:
      return "ogg";
    case AudioType::AAC:
      return "m4a";
    case AudioType::UNKNOWN:
      break;
  }
  return "";
}

}  // namespace

// The decoding thread and what it hands over; shared so that the thread can outlive an
// abandoned request until its source lets go.
struct AudioClipRequest::Stream {
  std::mutex mutex;
  std::optional<platform::MediaInfo> info;
  std::vector<float> samples;
  platform::MediaTransfer transfer;
  std::optional<std::string> finished;  // empty text: the whole file was decoded
  // The same flag goes to the decoder through MediaOpenOptions, so setting it here reaches a read
  // that is already under way.
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  std::thread thread;

  void Run(const platform::VideoDecoder& decoder, platform::MediaInput input,
           platform::MediaOpenOptions options) {
    auto opened = decoder.Open(input, options);
    if (!opened) return End(opened.Error());
    platform::MediaStream& media = *opened.Value();
    {
      std::lock_guard lock(mutex);
      info = media.info();
    }
    while (true) {
      // Read runs before the lock is taken, so a slow source never holds up Poll on the frame
      // loop.
      auto item = media.Read();
      std::lock_guard lock(mutex);
      transfer = media.transfer();
      if (!item) {
        finished = item.Error();
        return;
      }
      // Items that are neither sound nor the end of the file are passed over.
      if (auto* block = std::get_if<platform::AudioBlock>(&item.Value()))
        samples.insert(samples.end(), block->samples.begin(), block->samples.end());
      else if (std::holds_alternative<platform::EndOfMedia>(item.Value())) {
        finished = std::string();
        return;
      }
    }
  }

  // For a failure before the read loop. The loop sets `finished` itself because it already holds
  // the mutex, which is not recursive: calling End there would deadlock.
  void End(std::string error) {
    std::lock_guard lock(mutex);
    finished = std::move(error);
  }
};

std::shared_ptr<AudioClipRequest> AudioClipRequest::GetAudioClip(std::string url, AudioType type) {
  return std::shared_ptr<AudioClipRequest>(new AudioClipRequest(std::move(url), type));
}

// Cancelling comes before the join, which would otherwise wait for the rest of the download. The
// join also keeps the Stream alive for as long as its thread runs.
AudioClipRequest::~AudioClipRequest() {
  if (!stream_) return;
  stream_->cancelled->store(true);
  stream_->thread.join();
}

void AudioClipRequest::SendWebRequest() {
  if (sent_) return;
  sent_ = true;
  Engine* engine = Engine::Current();
  const platform::VideoDecoder* decoder = engine ? engine->services().videoDecoder : nullptr;
  if (!decoder) return Finish("there is no media decoder on this platform");
  stream_ = std::make_shared<Stream>();
  platform::MediaInput input{.location = url_, .format = FormatName(type_)};
  // The timeout becomes whole milliseconds: 15.0 s gives 15000, and a fraction of a millisecond is
  // cut off.
  platform::MediaOpenOptions options{
      .video = false,
      .sequential = true,
      .stallTimeout = std::chrono::milliseconds(static_cast<long long>(stallTimeoutSeconds * 1000)),
      .maxBytes = maxBytes,
      .cancelled = stream_->cancelled};
  // The thread gets a bare Stream pointer, kept valid by the join in the destructor, and its own
  // copies of `input` and `options`. The decoder belongs to the engine's services and must outlive
  // the thread.
  stream_->thread = std::thread(
      [stream = stream_.get(), decoder, input, options] { stream->Run(*decoder, input, options); });
  // Tracked weakly, so the audio system's list does not keep an abandoned request alive.
  engine->system<AudioSystem>().Track(weak_from_this());
}

// Does not wait for the thread; the join is left to the destructor. With done_ set, Poll ignores
// whatever still arrives.
void AudioClipRequest::Abort() {
  if (done_) return;
  if (stream_) stream_->cancelled->store(true);
  Finish("Request aborted");
}

// An empty text means success. A clip that was already made stays available after a failure,
// marked Failed.
void AudioClipRequest::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
  if (error_.empty()) {
    progress_ = 1.0f;
    if (clip_) clip_->loadState = AudioDataLoadState::Loaded;
  } else {
    platform::Log::Error("Audio clip request for " + url_ + ": " + error_);
    if (clip_) clip_->loadState = AudioDataLoadState::Failed;
  }
}

void AudioClipRequest::Poll() {
  if (done_ || !stream_) return;
  std::optional<platform::MediaInfo> info;
  std::vector<float> arrived;
  std::optional<std::string> finished;
  platform::MediaTransfer transfer;
  {
    // One lock covers both samples and `finished`, so once the end is seen here, the last samples
    // have been taken too. The swap leaves the thread an empty vector and keeps the lock short.
    std::lock_guard lock(stream_->mutex);
    info = stream_->info;
    arrived.swap(stream_->samples);
    finished = stream_->finished;
    transfer = stream_->transfer;
  }
  // Without a known total the fraction stays as it was until Finish sets it to 1.
  if (transfer.total > 0)
    progress_ = static_cast<float>(static_cast<double>(transfer.received) /
                                   static_cast<double>(transfer.total));
  pending_.insert(pending_.end(), arrived.begin(), arrived.end());
  if (info && !clip_) {
    const int channels = std::max(1, info->channels);
    // A stream that does not announce its length gets its clip only once all of it is known.
    const bool lengthKnown = info->duration > 0.0;
    if (streamAudio && lengthKnown) {
      // Rounded up so that a partial last frame has room: 2.5 s at 44100 Hz gives 110250 frames.
      clip_ =
          AudioClip::Create(url_, static_cast<int>(std::ceil(info->duration * info->sampleRate)),
                            channels, info->sampleRate);
      if (clip_) clip_->loadState = AudioDataLoadState::Loading;
    } else if (finished && finished->empty()) {
      clip_ = AudioClip::Create(url_, static_cast<int>(pending_.size() / channels), channels,
                                info->sampleRate);
    }
  }
  if (clip_ && !pending_.empty()) {
    const int channels = clip_->channels();
    // The announced length may fall short of what is decoded. With 1000 frames in the clip and 900
    // filled, a batch of 256 writes 100 and the rest is dropped; once the clip is full, the clamp
    // to 0 keeps a negative room from turning into a huge unsigned count.
    const long long room = clip_->samples() - filled_;
    const std::size_t count = std::min<std::size_t>(pending_.size() / channels,
                                                    static_cast<std::size_t>(std::max(0LL, room)));
    if (count > 0)
      clip_->SetData(std::span<const float>(pending_).first(count * channels),
                     static_cast<int>(filled_));
    filled_ += static_cast<long long>(count);
    pending_.clear();
  }
  // A streamed clip is playable as far as it is filled: progress never runs ahead of that.
  if (streamAudio && clip_ && clip_->samples() > 0)
    progress_ =
        std::min(progress_, static_cast<float>(static_cast<double>(filled_) / clip_->samples()));
  // Last, so that the clip holds its final samples before it is marked Loaded and the request
  // reads as done.
  if (finished) Finish(*finished);
}

}  // namespace engine
