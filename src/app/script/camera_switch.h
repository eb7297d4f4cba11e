#pragma once

#include <memory>
#include <string>

#include "backends/camera/camera_sources.h"
#include "platform/tracking/camera_device.h"

namespace tracking {
class ArEngine;
}

namespace app {

// Switches a run's AR camera to another source while it runs (a run script's `camera` step). The
// new source is opened first, so one that cannot open leaves the camera as it was; the camera
// switched from is closed. Outlives the engine: the AR engine keeps a pointer to the camera it
// was switched to.
class CameraSwitch {
 public:
  explicit CameraSwitch(platform::CameraSourceOptions options) : options_(std::move(options)) {}

  // SOURCE in the forms of --camera; empty on success, else the error naming the source.
  std::string SwitchTo(tracking::ArEngine& ar, const std::string& source);

 private:
  platform::CameraSourceOptions options_;
  std::unique_ptr<platform::CameraDevice> camera_;
};

}  // namespace app
