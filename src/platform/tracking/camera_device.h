#pragma once

#include <memory>
#include <string>

#include "platform/tracking/camera_frame.h"
#include "platform/tracking/camera_intrinsics.h"

namespace platform {

enum class CameraFacing { Back, Front };

// A source of camera frames: a device, a video file, a picture folder or a rendered scene.
// Every call is made on the main thread and returns at once; sources that read a device do so on
// a thread of their own and keep only the newest frame.
class CameraDevice {
 public:
  virtual ~CameraDevice() = default;

  // The source as the user named it ("webcam:/dev/video0", "file:clip.mp4").
  virtual std::string Name() const = 0;
  // Empty when the source is open; otherwise why it is not, naming the source.
  virtual std::string Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // The newest frame not yet taken, or null when none has arrived. `now` is the engine's time in
  // seconds: sources that play recorded frames in real time deliver the frame due at `now`,
  // stepped sources one new frame per call.
  virtual std::shared_ptr<const CameraFrame> TakeFrame(double now) = 0;

  virtual CameraIntrinsics Intrinsics() const = 0;

  virtual CameraFacing Facing() const = 0;
  // False when the source has no camera facing that way (it keeps the current one).
  virtual bool SetFacing(CameraFacing facing) = 0;

  // False when the source has no torch; the state then stays off.
  virtual bool SetTorch(bool on) = 0;
  virtual bool TorchOn() const = 0;
};

}  // namespace platform
