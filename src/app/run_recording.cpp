#include "app/run_recording.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/render/render_system.h"
#include "platform/log.h"

namespace app {
namespace {

// Rounds to the nearest nanosecond instead of cutting off: 1/60 s becomes 16666667.
std::int64_t Nanoseconds(double seconds) { return std::llround(seconds * 1e9); }

// Why the finished recording may not be renamed onto `file`: only a regular file, or nothing,
// is replaced (a rename would put the recording in place of a FIFO, a device node or a link).
std::optional<std::string> NoFileAt(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return std::nullopt;
    case fs::file_type::directory:
      return "it is a folder";
    case fs::file_type::symlink:
      return "it is a symbolic link, not a file";
    case fs::file_type::fifo:
      return "it is a FIFO, not a file";
    case fs::file_type::block:
    case fs::file_type::character:
      return "it is a device, not a file";
    case fs::file_type::socket:
      return "it is a socket, not a file";
    default:
      return ec ? "it cannot be examined: " + ec.message() : "it is not a file";
  }
}

}  // namespace

RunRecording::RunRecording(engine::Engine& engine, platform::Mp4RecorderFactory& recorders,
                           std::filesystem::path file, Clock clock, int frameRate)
    : engine_(engine), file_(std::move(file)), clock_(clock) {
  if (const auto problem = NoFileAt(file_)) {
    error_ = "cannot record to " + file_.string() + ": " + *problem;
    return;
  }
  const auto& audio = engine_.system<engine::AudioSystem>();
  // H.264 wants even sizes.
  settings_.width = engine_.screen().width() / 2 * 2;
  settings_.height = engine_.screen().height() / 2 * 2;
  settings_.frameRate = frameRate;
  settings_.sampleRate = audio.outputSampleRate();
  settings_.channelCount = audio.outputChannels();
  settings_.folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  std::string failure;
  recorder_ = recorders.Create(
      settings_,
      [this](const platform::Mp4RecordingResult& result) {
        if (result.path.empty()) {
          error_ = "the recording " + file_.string() + " failed: " + result.error;
          return;
        }
        // Something may have taken the name while the run was recording.
        if (const auto problem = NoFileAt(file_)) {
          error_ = fmt::format("cannot name the recording {} (it is {}): {}", file_.string(),
                               result.path.string(), *problem);
          return;
        }
        std::error_code renamed;
        std::filesystem::rename(result.path, file_, renamed);
        if (renamed)
          error_ = fmt::format("cannot name the recording {} (it is {}): {}", file_.string(),
                               result.path.string(), renamed.message());
      },
      failure);
  if (!recorder_) error_ = "cannot record to " + file_.string() + ": " + failure;
}

// Covers runs that return early. Finish uses the engine, so this object has to be destroyed before
// it.
RunRecording::~RunRecording() { Finish(); }

double RunRecording::ClockSeconds() const {
  return clock_ == Clock::FrameTime ? engine_.time().unscaledTime()
                                    : engine_.time().realtimeSinceStartup();
}

void RunRecording::BeforeFrame() {
  if (!recorder_) return;
  const double now = ClockSeconds();
  // A negative origin means that no frame was asked for yet. If the first comes at 2.5 s, it is
  // stamped 0 and one at 3.0 s is stamped 0.5.
  if (origin_ < 0) origin_ = now;
  stamp_ = now - origin_;
  FollowListener();
  const std::int64_t stamp = Nanoseconds(stamp_);
  // The stamp is captured by value because the pixels arrive later, when stamp_ may already belong
  // to another frame.
  engine_.system<engine::RenderSystem>().CaptureScreen(
      engine::CaptureSource::Screen, [this, stamp](const engine::CapturedFrame& frame) {
        if (!recorder_) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
        recorder_->CommitFrame({{bytes, frame.pixels.size() * 4}, frame.width, frame.height, true},
                               stamp);
      });
  ++frames_;
}

// Each scene brings its own listener; the sound of a frame without one is silence, which the
// recorder fills in from the time stamps.
void RunRecording::FollowListener() {
  // A disabled listener is given up as well, so another one can take over. The old subscription is
  // removed first, or its sound would still be committed beside the new one's. A subscription of 0
  // means none.
  if (listener_ && listener_->isActiveAndEnabled()) return;
  if (listener_ && subscription_ != 0) listener_->mixed.Remove(subscription_);
  subscription_ = 0;
  listener_ = engine_.FindObjectOfType<engine::AudioListener>();
  if (listener_)
    subscription_ =
        listener_->mixed.Add([this](std::span<const float> samples, int channels, int sampleRate) {
          OnMixed(samples, channels, sampleRate);
        });
}

void RunRecording::OnMixed(std::span<const float> samples, int channels, int sampleRate) {
  if (!recorder_) return;
  // The format was fixed when the recorder was made, so sound in another one is left out. The
  // warning appears once, not for each block.
  if (channels != settings_.channelCount || sampleRate != settings_.sampleRate) {
    if (!soundMismatchReported_)
      platform::Log::Warning(fmt::format(
          "Recording: the sound is mixed at {} Hz with {} channels, not {} Hz with {}; left out",
          sampleRate, channels, settings_.sampleRate, settings_.channelCount));
    soundMismatchReported_ = true;
    return;
  }
  recorder_->CommitSamples(samples, Nanoseconds(stamp_));
}

std::string RunRecording::Finish() {
  if (!recorder_) return error_;
  if (listener_ && subscription_ != 0) listener_->mixed.Remove(subscription_);
  subscription_ = 0;
  // The frames still being read back belong to the recording.
  engine_.system<engine::RenderSystem>().FinishCaptures();
  // The last frame is shown until the run ended.
  if (origin_ >= 0) recordedSeconds_ = ClockSeconds() - origin_;
  // The sound lasts as long as the pictures: the recorder fills what no listener mixed (a run
  // without one, or a quiet end) with silence up to this last sample.
  const std::vector<float> lastSample(static_cast<std::size_t>(settings_.channelCount), 0.0f);
  recorder_->CommitSamples(lastSample,
                           Nanoseconds(recordedSeconds_ - 1.0 / std::max(1, settings_.sampleRate)));
  recorder_->HoldLastFrameUntil(Nanoseconds(recordedSeconds_));
  recorder_->Dispose();
  recorder_.reset();
  if (error_.empty())
    platform::Log::Info(fmt::format("Recorded {:.2f} s ({} frames, {} Hz sound) to {}",
                                    recordedSeconds_, frames_, settings_.sampleRate,
                                    file_.string()));
  return error_;
}

}  // namespace app
