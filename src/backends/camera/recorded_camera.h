#pragma once

#include <filesystem>
#include <opencv2/videoio.hpp>
#include <optional>
#include <vector>

#include "backends/backend_only.h"
#include "backends/camera/camera_base.h"
#include "backends/camera/camera_pacing.h"

namespace platform {

// `file:VIDEO` (any video FFmpeg reads) and `images:DIR` (the folder's PNG and JPEG pictures in
// name order, at `imagesPerSecond`): recorded frames handed out in real time or one per call
// (CameraPacing). A picture that does not decode is logged and skipped; its place in the sequence
// stays empty. The sequence ends with its last frame.
class RecordedCamera : public CameraBase {
 public:
  static std::unique_ptr<RecordedCamera> Video(std::string name, std::filesystem::path file,
                                               CameraPacing pacing, double verticalFov);
  static std::unique_ptr<RecordedCamera> Pictures(std::string name, std::filesystem::path folder,
                                                  CameraPacing pacing, double verticalFov,
                                                  double imagesPerSecond = 30);

  std::string Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  std::shared_ptr<const CameraFrame> TakeFrame(double now) override;
  CameraIntrinsics Intrinsics() const override { return intrinsics_; }

 private:
  RecordedCamera(std::string name, CameraPacing pacing, double verticalFov)
      : CameraBase(std::move(name)), pacing_(pacing), verticalFov_(verticalFov) {}
  struct Recorded {
    cv::Mat rgb;
    long long index = 0;  // place in the recording
    double time = 0;
  };
  // The next recorded picture, or none at the end.
  std::optional<Recorded> Read();

  CameraPacing pacing_;
  double verticalFov_;
  std::filesystem::path video_;
  std::filesystem::path folder_;
  double framesPerSecond_ = 30;
  cv::VideoCapture capture_;
  std::vector<std::filesystem::path> pictures_;
  bool open_ = false;
  long long read_ = 0;
  std::optional<Recorded> ahead_;
  CameraIntrinsics intrinsics_;
};

}  // namespace platform
