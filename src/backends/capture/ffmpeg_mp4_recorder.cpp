#include "backends/capture/ffmpeg_mp4_recorder.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "backends/media/media_file_writer.h"
#include "platform/log.h"

namespace platform {
namespace {

// Jobs own copies of the pixels and samples, so the caller may reuse its buffers as soon as a
// Commit call returns.
struct FrameJob {
  std::vector<std::uint8_t> rgba;
  int width;
  int height;
  bool bottomRowFirst;
  std::int64_t timestampNs;
};
struct SoundJob {
  std::vector<float> samples;
  std::int64_t timestampNs;
};
using Job = std::variant<FrameJob, SoundJob>;

// At most this many bytes of frames wait for the encoder (about 17 frames at 720×1280); beyond it
// new frames are dropped (and counted) rather than letting a slow encoder eat the memory or hold
// up the frame loop. A frame is always taken when none waits, however large.
constexpr std::size_t kMaxQueuedBytes = 64u << 20;
constexpr int kEncoderThreads = 2;
// Pictures kept for reuse once encoded: enough for the frames a steady encoder has in hand.
constexpr std::size_t kSparePictures = 4;

// Counts up from 1 to the first name not in use: with Recording_1 and Recording_2 there, it gives
// Recording_3. A failed lookup counts as free, so an unreadable folder can't keep the loop
// running.
std::filesystem::path FreeName(const std::filesystem::path& folder, const std::string& extension) {
  for (int n = 1;; ++n) {
    auto candidate = folder / ("Recording_" + std::to_string(n) + extension);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

class FfmpegMp4Recorder : public Mp4Recorder {
 public:
  FfmpegMp4Recorder(const Mp4RecorderSettings& settings, std::unique_ptr<MediaFileWriter> encoder,
                    std::filesystem::path partial, Mp4RecorderCompletion onFinish)
      : settings_(settings),
        encoder_(std::move(encoder)),
        partial_(std::move(partial)),
        onFinish_(std::move(onFinish)),
        worker_([this] { Work(); }) {}

  ~FfmpegMp4Recorder() override { Dispose(); }

  void CommitFrame(const Frame& frame, std::int64_t timestampNs) override {
    std::lock_guard lock(mutex_);
    if (closing_) return;
    if (queuedBytes_ > 0 && queuedBytes_ + frame.rgba.size() > kMaxQueuedBytes) {
      ++droppedFrames_;
      return;
    }
    queuedBytes_ += frame.rgba.size();
    // A picture the encoder has finished with holds the copy: no fresh memory per frame.
    std::vector<std::uint8_t> rgba;
    if (!spare_.empty()) {
      rgba = std::move(spare_.back());
      spare_.pop_back();
    }
    rgba.assign(frame.rgba.begin(), frame.rgba.end());
    jobs_.push_back(
        FrameJob{std::move(rgba), frame.width, frame.height, frame.bottomRowFirst, timestampNs});
    wake_.notify_one();
  }

  void CommitSamples(std::span<const float> samples, std::int64_t timestampNs) override {
    if (!encoder_->hasSound()) return;
    std::lock_guard lock(mutex_);
    if (closing_) return;
    jobs_.push_back(SoundJob{{samples.begin(), samples.end()}, timestampNs});
    wake_.notify_one();
  }

  void HoldLastFrameUntil(std::int64_t timestampNs) override {
    std::lock_guard lock(mutex_);
    if (!closing_) endNs_ = timestampNs;
  }

  void Dispose() override {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return;
      closing_ = true;
      wake_.notify_one();
    }
    worker_.join();
    Mp4RecordingResult result;
    // The slot that ends at the hold time shows the last picture (slots skipped before it too).
    if (endNs_ && !last_.rgba.empty())
      EncodeAt(last_, static_cast<std::int64_t>(
                          std::ceil(static_cast<double>(*endNs_) * settings_.frameRate / 1e9)) -
                          1);
    if (error_.empty()) {
      if (auto done = encoder_->Finish(); !done) error_ = done.Error();
    }
    encoder_.reset();
    if (error_.empty()) {
      result.path = FreeName(settings_.folder, ".mp4");
      std::error_code ec;
      std::filesystem::rename(partial_, result.path, ec);
      if (ec) {
        error_ = "cannot name the recording " + result.path.string() + ": " + ec.message();
        result.path.clear();
      }
    }
    if (!error_.empty()) {
      std::error_code ec;
      std::filesystem::remove(partial_, ec);
      Log::Error("Recording failed: " + error_);
    }
    if (droppedFrames_ > 0)
      Log::Warning("The recorder fell behind and dropped " + std::to_string(droppedFrames_) +
                   " frames");
    result.error = error_;
    if (onFinish_) onFinish_(result);
  }

  const Mp4RecorderSettings& settings() const override { return settings_; }

 private:
  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (auto* frame = std::get_if<FrameJob>(&job)) {
        EncodeAt(*frame, static_cast<std::int64_t>(std::llround(
                             static_cast<double>(frame->timestampNs) * settings_.frameRate / 1e9)));
        std::lock_guard lock(mutex_);
        queuedBytes_ -= frame->rgba.size();
        // The newest picture stays in hand for the hold at the end; the one it replaces is spare.
        std::swap(last_, *frame);
        if (!frame->rgba.empty() && spare_.size() < kSparePictures)
          spare_.push_back(std::move(frame->rgba));
      } else {
        Encode(std::get<SoundJob>(job));
      }
    }
  }

  // A slot not after the last one written is left out.
  void EncodeAt(const FrameJob& frame, std::int64_t slot) {
    if (!error_.empty()) return;  // a broken file takes nothing more
    if (auto done = encoder_->AddFrameAt({.pixels = frame.rgba,
                                          .width = frame.width,
                                          .height = frame.height,
                                          .layout = PixelLayout::Rgba,
                                          .bottomRowFirst = frame.bottomRowFirst},
                                         slot);
        !done)
      error_ = done.Error();
  }

  void Encode(const SoundJob& sound) {
    if (!error_.empty()) return;
    const auto position = static_cast<std::int64_t>(
        std::llround(static_cast<double>(sound.timestampNs) * settings_.sampleRate / 1e9));
    if (auto done = encoder_->AddSoundAt(sound.samples, position); !done) error_ = done.Error();
  }

  Mp4RecorderSettings settings_;
  std::unique_ptr<MediaFileWriter> encoder_;
  std::filesystem::path partial_;
  Mp4RecorderCompletion onFinish_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::size_t queuedBytes_ = 0;  // of the frames waiting or being encoded
  std::vector<std::vector<std::uint8_t>> spare_;
  FrameJob last_{};  // the newest picture encoded, owned by the encoder thread until it ends
  std::optional<std::int64_t> endNs_;
  std::size_t droppedFrames_ = 0;
  bool closing_ = false;
  std::string error_;  // the encoder thread's, read after it has ended
  // Must stay the last member: the thread starts in the constructor and uses the mutex, queue and
  // flags, which have to exist by then.
  std::thread worker_;
};

}  // namespace

MediaFileSettings RecordingFileSettings(const Mp4RecorderSettings& settings) {
  // Encoded while it is made: two threads keep up with 30 phone-sized frames a second, and
  // frames held for looking ahead (about 6 MB each at 720x1280, with more threads more of them)
  // would only cost memory.
  return {.width = settings.width,
          .height = settings.height,
          .framesPerSecond = settings.frameRate,
          .bitRate = settings.bitRate,
          .keyFrameInterval = settings.keyFrameInterval * settings.frameRate,
          .encoderThreads = kEncoderThreads,
          .lookAheadFrames = 0,
          .sampleRate = settings.sampleRate,
          .channels = settings.channelCount,
          .container = "mp4"};
}

std::unique_ptr<Mp4Recorder> FfmpegMp4RecorderFactory::Create(const Mp4RecorderSettings& settings,
                                                              Mp4RecorderCompletion onFinish,
                                                              std::string& error) {
  if ((settings.sampleRate > 0) != (settings.channelCount > 0)) {
    error = "sample rate and channel count are both positive, or both 0 for no sound";
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(settings.folder, ec);
  if (ec) {
    error = "cannot create the recording folder " + settings.folder.string() + ": " + ec.message();
    return nullptr;
  }
  auto partial = FreeName(settings.folder, ".mp4.part");
  auto encoder = MediaFileWriter::Create(partial, RecordingFileSettings(settings));
  if (!encoder) {
    error = encoder.Error();
    std::filesystem::remove(partial, ec);
    return nullptr;
  }
  return std::make_unique<FfmpegMp4Recorder>(settings, std::move(encoder).Value(),
                                             std::move(partial), std::move(onFinish));
}

}  // namespace platform
