#include "capture/capture_types.h"

#include "capture/camera_button_animation_controller.h"
#include "capture/capture_button_manager.h"
#include "capture/permissions_manager.h"
#include "capture/record_button_effect.h"
#include "engine/reflection/type_registry.h"

void RegisterCaptureTypes(engine::TypeRegistry& r) {
  r.Register<PermissionsManager>("PermissionsManager")
      .Field("useCamera", &PermissionsManager::useCamera)
      .Field("useMicrophone", &PermissionsManager::useMicrophone)
      .Field("useLocation", &PermissionsManager::useLocation)
      .Field("useExtStorage", &PermissionsManager::useExtStorage)
      .Operation("RequestPermissions", &PermissionsManager::RequestPermissions);
  r.Register<CaptureButtonManager>("CaptureButtonManager")
      .Field("timerText", &CaptureButtonManager::timerText)
      .Field("onTouchDown", &CaptureButtonManager::onTouchDown)
      .Field("onTouchUp", &CaptureButtonManager::onTouchUp)
      .Field("onTap", &CaptureButtonManager::onTap)
      .Field("maxRecordingTimeInSeconds", &CaptureButtonManager::maxRecordingTimeInSeconds)
      .Operation("StartStopRecording", &CaptureButtonManager::StartStopRecording);
  r.Register<CameraButtonAnimationController>("CameraButtonAnimationController")
      .Field("cameraButtonImage", &CameraButtonAnimationController::cameraButtonImage)
      .Operation("Capture", &CameraButtonAnimationController::Capture)
      .Operation("StartRecording", &CameraButtonAnimationController::StartRecording)
      .Operation("StopRecording", &CameraButtonAnimationController::StopRecording);
  r.Register<RecordButtonEffect>("RecordButtonEffect")
      .Field("effectTime", &RecordButtonEffect::effectTime)
      .Field("scaleMultiplier", &RecordButtonEffect::scaleMultiplier)
      .Field("delay", &RecordButtonEffect::delay)
      .Field("photoColor", &RecordButtonEffect::photoColor)
      .Field("videoColor", &RecordButtonEffect::videoColor)
      .Operation("DoEffect", &RecordButtonEffect::DoEffect);
}
