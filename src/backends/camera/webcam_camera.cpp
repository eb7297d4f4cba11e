/*
 * Reads a video device on a background thread and keeps just the latest picture for the frame
 * loop. Open proves the device works before it starts the thread; Capture then overwrites newest_
 * under the mutex, and TakeFrame empties it under the same mutex.
 */
#include "backends/camera/webcam_camera.h"

#include <chrono>
#include <opencv2/imgproc.hpp>

namespace platform {

WebcamCamera::WebcamCamera(std::string name, std::string device, double verticalFov)
    : CameraBase(std::move(name)), device_(std::move(device)), verticalFov_(verticalFov) {}

WebcamCamera::~WebcamCamera() { Close(); }

std::string WebcamCamera::Open() {
  if (open_) return {};
  if (!capture_.open(device_, cv::CAP_V4L2) || !capture_.isOpened())
    return "camera " + Name() + " cannot be opened: no such video device, or it is busy";
  // A trial picture is needed for its size, from which the intrinsics follow. They must be set
  // before the thread starts, as Capture reads them without a lock.
  cv::Mat first;
  if (!capture_.read(first) || first.empty()) {
    capture_.release();
    return "camera " + Name() + " opened but delivers no pictures";
  }
  intrinsics_ = CameraIntrinsics::FromFieldOfView(first.cols, first.rows, verticalFov_);
  open_ = true;
  thread_ = std::thread([this] { Capture(); });
  return {};
}

// The thread has to end before the device is released, since it may be inside a read.
void WebcamCamera::Close() {
  open_ = false;
  if (thread_.joinable()) thread_.join();
  capture_.release();
}

void WebcamCamera::Capture() {
  const auto started = std::chrono::steady_clock::now();
  cv::Mat bgr, rgb;
  while (open_) {
    if (!capture_.read(bgr) || bgr.empty()) continue;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    const double time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto frame = MakeFrame(rgb, count_++, time, intrinsics_);
    std::lock_guard lock(mutex_);
    newest_ = std::move(frame);
  }
}

std::shared_ptr<const CameraFrame> WebcamCamera::TakeFrame(double) {
  std::lock_guard lock(mutex_);
  // Leaves null behind, so a picture is handed out once and a call before the next one gets null.
  return std::exchange(newest_, nullptr);
}

CameraIntrinsics WebcamCamera::Intrinsics() const { return intrinsics_; }

}  // namespace platform
