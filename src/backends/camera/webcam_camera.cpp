/*
 * Reads a webcam through OpenCV on its own thread and keeps just the newest frame for the caller.
 * Open negotiates the mode, reads a test picture, derives the intrinsics from it and then starts
 * Capture. From there the capture thread uses the device alone until Close has joined it. The two
 * sides meet in `open_`, which ends the loop, and in `newest_`, guarded by the mutex.
 */
#include "backends/camera/webcam_camera.h"

#include <chrono>
#include <filesystem>
#include <opencv2/imgproc.hpp>

#include "platform/log.h"

namespace platform {
namespace {

// What the device delivers, with a warning when a wanted size or rate was not granted.
void ReportMode(const std::string& name, const VideoMode& wanted, const VideoMode& got) {
  if (const std::string shortfall = ModeShortfall(wanted, got); !shortfall.empty())
    Log::Warning("Camera " + name + ": " + shortfall);
  else
    Log::Info("Camera " + name + " delivers " + DescribeVideoMode(got));
}

}  // namespace

WebcamCamera::WebcamCamera(std::string name, std::string device, double verticalFov,
                           VideoMode wanted)
    : CameraBase(std::move(name)),
      device_(std::move(device)),
      verticalFov_(verticalFov),
      wanted_(std::move(wanted)) {}

// Runs on the opened device before the first read. The width decides whether a size is wanted at
// all; the height is then passed along with it.
std::string WebcamCamera::AskForWantedMode() {
  if (wanted_.width <= 0 && wanted_.fps <= 0) return {};
  const std::optional<VideoDevice> device = DescribeVideoDevice(device_);
  if (!device) return "is a video device that takes no pictures";
  if (!device->error.empty()) return device->error;
  const auto wantedSize = [&](int value) {
    return wanted_.width > 0 ? std::optional(value) : std::nullopt;
  };
  const std::optional<VideoMode> mode =
      ChooseVideoMode(device->modes, wantedSize(wanted_.width), wantedSize(wanted_.height),
                      wanted_.fps > 0 ? std::optional(wanted_.fps) : std::nullopt);
  if (!mode) return "lists no picture sizes";
  const std::string& f = mode->pixelFormat;
  // The chosen size and rate were listed for this pixel format, so the format is requested with
  // them.
  if (f.size() == 4)
    capture_.set(cv::CAP_PROP_FOURCC, cv::VideoWriter::fourcc(f[0], f[1], f[2], f[3]));
  capture_.set(cv::CAP_PROP_FRAME_WIDTH, mode->width);
  capture_.set(cv::CAP_PROP_FRAME_HEIGHT, mode->height);
  // A rate of 0 means the device listed none, so its own setting is left alone.
  if (mode->fps > 0) capture_.set(cv::CAP_PROP_FPS, mode->fps);
  return {};
}

WebcamCamera::~WebcamCamera() { Close(); }

std::string WebcamCamera::Open() {
  if (open_) return {};
  if (!std::filesystem::exists(device_))
    return "camera " + Name() + " cannot be opened: there is no " + device_ +
           " (orvanta cameras lists the video devices)";
  if (!capture_.open(device_, cv::CAP_V4L2) || !capture_.isOpened())
    return "camera " + Name() + " cannot be opened: no such video device, or it is busy";
  if (std::string error = AskForWantedMode(); !error.empty()) {
    capture_.release();
    return "camera " + Name() + ": " + device_ + " " + error;
  }
  // The test picture shows the size really delivered, which may differ from the one requested, and
  // the intrinsics must match it. The picture itself is not handed out.
  cv::Mat first;
  if (!capture_.read(first) || first.empty()) {
    capture_.release();
    return "camera " + Name() + " opened but delivers no pictures";
  }
  auto model = PictureModel(first.cols, first.rows, verticalFov_);
  if (!model) {
    capture_.release();
    return model.Error();
  }
  intrinsics_ = model.Value();
  const VideoMode got{first.cols, first.rows, capture_.get(cv::CAP_PROP_FPS), {}};
  ReportMode(Name(), wanted_, got);
  // Must be set before the thread starts, or Capture could see false and end at once.
  open_ = true;
  thread_ = std::thread([this] { Capture(); });
  return {};
}

// The order matters: clear the flag, wait for the thread to leave its current read, then release
// the device it was using. A repeated call, as from the destructor, finds no thread to join.
void WebcamCamera::Close() {
  open_ = false;
  if (thread_.joinable()) thread_.join();
  capture_.release();
}

void WebcamCamera::Capture() {
  const auto started = std::chrono::steady_clock::now();
  cv::Mat bgr, rgb;
  while (open_) {
    // A failed read is tried again for as long as the camera is open.
    if (!capture_.read(bgr) || bgr.empty()) continue;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    const double time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The frame is built before taking the lock, so TakeFrame waits for no more than a pointer
    // move. Numbers continue after reopening, while the time restarts at 0 with each Capture.
    auto frame = MakeFrame(rgb, count_++, time, intrinsics_);
    std::lock_guard lock(mutex_);
    newest_ = std::move(frame);
  }
}

std::shared_ptr<const CameraFrame> WebcamCamera::TakeFrame(double) {
  std::lock_guard lock(mutex_);
  // Leaves null behind, so a picture is handed out once; the caller gets null until the next one
  // arrives.
  return std::exchange(newest_, nullptr);
}

CameraIntrinsics WebcamCamera::Intrinsics() const { return intrinsics_; }

}  // namespace platform
