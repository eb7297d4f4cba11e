/*
 * Plays a camera from plain fields: Queue adds frames at the back and TakeFrame removes them from
 * the front. Tests preset answers through the public fields and read there what the code under
 * test requested.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/tracking/camera_device.h"

namespace platform {

// A camera whose frames tests queue by hand; each TakeFrame hands out the next one.
class FakeCameraDevice : public CameraDevice {
 public:
  std::string Name() const override { return "fake"; }
  std::string Open() override {
    // A preset openError makes opening fail and leaves the device closed; an empty string means
    // success.
    open = openError.empty();
    return openError;
  }
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  std::shared_ptr<const CameraFrame> TakeFrame(double now) override {
    // The time is recorded even when no frame is waiting and the call returns null.
    lastTakeTime = now;
    if (frames.empty()) return nullptr;
    auto frame = frames.front();
    frames.pop_front();
    return frame;
  }
  CameraIntrinsics Intrinsics() const override { return intrinsics; }
  CameraFacing Facing() const override { return facing; }
  bool SetFacing(CameraFacing wanted) override {
    facing = wanted;
    return true;
  }
  bool SetTorch(bool on) override {
    torch = on;
    return true;
  }
  bool TorchOn() const override { return torch; }

  // A frame with this index and time and no pixels.
  void Queue(long long index, double timestamp) {
    auto frame = std::make_shared<CameraFrame>();
    frame->index = index;
    frame->timestamp = timestamp;
    // The frame takes the intrinsics current at queue time, so changing the field later affects
    // only frames queued afterwards.
    frame->intrinsics = intrinsics;
    frames.push_back(frame);
  }

  std::deque<std::shared_ptr<const CameraFrame>> frames;
  std::string openError;
  // The device counts as open from the start, without a call to Open.
  bool open = true;
  CameraIntrinsics intrinsics = CameraIntrinsics::FromFieldOfView(640, 480, 60);
  CameraFacing facing = CameraFacing::Back;
  bool torch = false;
  double lastTakeTime = -1;
};

}  // namespace platform
