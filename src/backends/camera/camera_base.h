#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "backends/backend_only.h"
#include "backends/camera/camera_frame_pool.h"
#include "platform/tracking/camera_device.h"

namespace platform {

// What every camera source of this host shares: its name, one back-facing camera without a
// torch, and the frame made from an OpenCV picture.
class CameraBase : public CameraDevice {
 public:
  explicit CameraBase(std::string name) : name_(std::move(name)) {}

  std::string Name() const override { return name_; }
  CameraFacing Facing() const override { return CameraFacing::Back; }
  bool SetFacing(CameraFacing facing) override { return facing == CameraFacing::Back; }
  bool SetTorch(bool on) override { return !on; }
  bool TorchOn() const override { return false; }

 protected:
  // A frame holding a copy of an 8-bit RGB picture, in memory reused from earlier frames. A
  // source makes its frames on one thread.
  std::shared_ptr<const CameraFrame> MakeFrame(const cv::Mat& rgb, long long index,
                                               double timestamp,
                                               const CameraIntrinsics& intrinsics);

 private:
  std::string name_;
  CameraFramePool pool_;
};

}  // namespace platform
