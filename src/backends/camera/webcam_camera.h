#pragma once

#include <atomic>
#include <mutex>
#include <opencv2/videoio.hpp>
#include <thread>

#include "backends/backend_only.h"
#include "backends/camera/camera_base.h"
#include "backends/camera/video_mode_choice.h"

namespace platform {

// `webcam[:/dev/videoN]`: a V4L2 device read through OpenCV on a thread of its own; TakeFrame
// hands out the newest picture, so a slow frame loop never falls behind the device. A wanted size
// or rate is matched to the nearest mode the device lists, and what the device then delivers is
// logged, with a warning when it is not what was wanted.
class WebcamCamera : public CameraBase {
 public:
  WebcamCamera(std::string name, std::string device, double verticalFov, VideoMode wanted = {});
  ~WebcamCamera() override;

  std::string Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::shared_ptr<const CameraFrame> TakeFrame(double now) override;
  CameraIntrinsics Intrinsics() const override;

 private:
  void Capture();
  // Asks the device for the mode nearest the wanted one; empty, or why it cannot be asked.
  std::string AskForWantedMode();

  std::string device_;
  double verticalFov_;
  VideoMode wanted_;
  cv::VideoCapture capture_;
  std::atomic<bool> open_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::shared_ptr<const CameraFrame> newest_;
  long long count_ = 0;
  CameraIntrinsics intrinsics_;
};

}  // namespace platform
