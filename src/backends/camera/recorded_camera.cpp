/*
 * Plays a video or a folder of pictures back as a camera, keeping one decoded picture in reserve.
 * Opening decodes the first picture, so an unreadable source fails there, and that picture's size
 * gives the camera model. Taking a frame hands out the reserve and decodes the next one; once the
 * reserve is empty, further calls return null.
 */
#include "backends/camera/recorded_camera.h"

#include <algorithm>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/log.h"

namespace platform {

std::unique_ptr<RecordedCamera> RecordedCamera::Video(std::string name, std::filesystem::path file,
                                                      CameraPacing pacing, double verticalFov) {
  std::unique_ptr<RecordedCamera> camera(new RecordedCamera(std::move(name), pacing, verticalFov));
  // A non-empty video_ is what marks the source as a video in the other methods; otherwise they
  // read the folder.
  camera->video_ = std::move(file);
  return camera;
}

std::unique_ptr<RecordedCamera> RecordedCamera::Pictures(std::string name,
                                                         std::filesystem::path folder,
                                                         CameraPacing pacing, double verticalFov,
                                                         double imagesPerSecond) {
  std::unique_ptr<RecordedCamera> camera(new RecordedCamera(std::move(name), pacing, verticalFov));
  camera->folder_ = std::move(folder);
  camera->framesPerSecond_ = imagesPerSecond;
  return camera;
}

std::string RecordedCamera::Open() {
  // Opening again starts from the first picture, so the position and reserve of an earlier run are
  // dropped before Read() is called.
  read_ = 0;
  ahead_.reset();
  if (!video_.empty()) {
    if (!std::filesystem::is_regular_file(video_))
      return "camera " + Name() + ": no such video file";
    if (!capture_.open(video_.string(), cv::CAP_FFMPEG) || !capture_.isOpened())
      return "camera " + Name() + ": the video cannot be read";
    framesPerSecond_ = capture_.get(cv::CAP_PROP_FPS);
    // The negated test also catches NaN, and Read() divides by this rate.
    if (!(framesPerSecond_ > 0)) framesPerSecond_ = 30;
  } else {
    std::error_code ec;
    pictures_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
      const std::string extension = platform::AsciiLower(entry.path().extension().string());
      if (extension == ".png" || extension == ".jpg" || extension == ".jpeg")
        pictures_.push_back(entry.path());
    }
    if (ec) return "camera " + Name() + ": the folder cannot be read (" + ec.message() + ")";
    if (pictures_.empty()) return "camera " + Name() + ": the folder holds no PNG or JPEG pictures";
    // A directory is listed in no set order. Names sort as text, so "10.png" comes before "9.png".
    std::sort(pictures_.begin(), pictures_.end());
  }
  ahead_ = Read();
  if (!ahead_) {
    Close();
    return "camera " + Name() +
           (video_.empty() ? ": no picture of the folder can be decoded"
                           : ": the first picture cannot be decoded");
  }
  auto model = PictureModel(ahead_->rgb.cols, ahead_->rgb.rows, verticalFov_);
  if (!model) {
    Close();
    return model.Error();
  }
  intrinsics_ = model.Value();
  open_ = true;
  return {};
}

void RecordedCamera::Close() {
  // The reserve may still hold a picture; TakeFrame() does not hand it out while open_ is false.
  open_ = false;
  capture_.release();
}

std::optional<RecordedCamera::Recorded> RecordedCamera::Read() {
  cv::Mat bgr;
  if (!video_.empty()) {
    if (!capture_.read(bgr) || bgr.empty()) return std::nullopt;
  } else {
    while (bgr.empty()) {
      if (read_ >= static_cast<long long>(pictures_.size())) return std::nullopt;
      bgr = cv::imread(pictures_[read_].string(), cv::IMREAD_COLOR);
      if (bgr.empty()) {
        Log::Warning("camera " + Name() + ": " + pictures_[read_].filename().string() +
                     " cannot be decoded; skipped");
        // The undecodable picture still uses up its index, so later ones keep their time: at 30
        // per second, index 2 stays at 2/30 s even if index 1 is skipped.
        ++read_;
      }
    }
  }
  // Frames are evenly timed (a container's position in milliseconds is unreliable near the end).
  Recorded recorded{.index = read_, .time = read_ / framesPerSecond_};
  ++read_;
  cv::cvtColor(bgr, recorded.rgb, cv::COLOR_BGR2RGB);
  return recorded;
}

std::shared_ptr<const CameraFrame> RecordedCamera::TakeFrame(double now) {
  if (!open_ || !ahead_) return nullptr;
  if (pacing_ == CameraPacing::RealTime && ahead_->time > now) return nullptr;
  // With frames 0.1 s apart, a reserve at 0.1 and now = 0.25, the loop below moves on to the frame
  // at 0.2 and leaves the one at 0.3 in reserve.
  Recorded shown = std::move(*ahead_);
  ahead_ = Read();
  // In real time, what the run was too slow to show is skipped: the newest frame due is handed out.
  while (pacing_ == CameraPacing::RealTime && ahead_ && ahead_->time <= now) {
    shown = std::move(*ahead_);
    ahead_ = Read();
  }
  return MakeFrame(shown.rgb, shown.index, shown.time, intrinsics_);
}

}  // namespace platform
