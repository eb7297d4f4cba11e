#include "tracking/camera/ar_session.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "platform/tracking/camera_device.h"
#include "tracking/ar_engine/ar_engine.h"

void ARSession::OnEnable() {
  platform::CameraDevice* camera = engine().system<tracking::ArEngine>().camera();
  if (!camera) {
    platform::Log::Info("AR session without a camera: the trackers get frames without pictures");
    return;
  }
  if (camera->IsOpen()) return;
  if (std::string error = camera->Open(); !error.empty()) platform::Log::Error("The AR camera cannot open: " + error);
}

void ARSession::OnDisable() {
  if (platform::CameraDevice* camera = engine().system<tracking::ArEngine>().camera()) camera->Close();
}

bool ARSession::SetTorch(bool on) {
  platform::CameraDevice* camera = engine().system<tracking::ArEngine>().camera();
  return camera && camera->SetTorch(on);
}
