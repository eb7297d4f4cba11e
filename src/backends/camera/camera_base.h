#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <string>

#include "backends/backend_only.h"
#include "backends/camera/camera_calibration.h"
#include "backends/camera/camera_frame_pool.h"
#include "platform/tracking/camera_device.h"

namespace platform {

// What every camera source of this host shares: its name, one camera facing the way the user
// named (back unless the source is marked `front`) without a torch, and the frame made from an
// OpenCV picture.
class CameraBase : public CameraDevice {
 public:
  explicit CameraBase(std::string name) : name_(std::move(name)) {}

  std::string Name() const override { return name_; }
  CameraFacing Facing() const override { return facing_; }
  bool SetFacing(CameraFacing facing) override { return facing == facing_; }
  // Before the source is opened.
  void SetNamedFacing(CameraFacing facing) { facing_ = facing; }
  // Before the source is opened: the pictures' model comes from it and, when the lens
  // distorts, each picture is undistorted to it.
  void SetCalibration(std::optional<CameraCalibration> calibration) {
    calibration_ = std::move(calibration);
  }
  bool SetTorch(bool on) override { return !on; }
  bool TorchOn() const override { return false; }

 protected:
  // The model of pictures of `width` x `height`: the calibration's, else one of the vertical
  // field of view; an error naming the source when the calibration is for another shape.
  Result<CameraIntrinsics> PictureModel(int width, int height, double verticalFov);

  // A frame holding a copy of an 8-bit RGB picture (undistorted when the calibration says the
  // lens distorts), in memory reused from earlier frames. A source makes its frames on one
  // thread.
  std::shared_ptr<const CameraFrame> MakeFrame(const cv::Mat& rgb, long long index,
                                               double timestamp,
                                               const CameraIntrinsics& intrinsics);

 private:
  std::string name_;
  CameraFacing facing_ = CameraFacing::Back;
  std::optional<CameraCalibration> calibration_;
  cv::Mat undistortX_, undistortY_;  // the remap of the pictures' size, made on the first
  CameraFramePool pool_;
};

}  // namespace platform
