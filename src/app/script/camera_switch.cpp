/*
 * Replaces the AR engine's camera with a newly opened source and keeps ownership of it.
 */
#include "app/script/camera_switch.h"

#include "platform/log.h"
#include "tracking/ar_engine/ar_engine.h"

namespace app {

std::string CameraSwitch::SwitchTo(tracking::ArEngine& ar, const std::string& source) {
  auto opened = platform::OpenCameraSource(source, options_);
  if (!opened) return opened.Error();
  std::unique_ptr<platform::CameraDevice> next = std::move(opened).Value();
  platform::CameraDevice* previous = ar.camera();
  // The engine must let go of the previous camera before it is closed and possibly destroyed
  // below.
  ar.SetCamera(next.get());
  if (previous) previous->Close();
  camera_ = std::move(next);
  platform::Log::Info("AR camera switched to " + source);
  return {};
}

}  // namespace app
