#include "capture/capture_types.h"

#include "capture/camera_button_animation_controller.h"
#include "capture/capture_button_manager.h"
#include "capture/permissions_manager.h"
#include "capture/record_button_effect.h"
#include "capture/video_manager.h"
#include "engine/reflection/type_registry.h"

void RegisterCaptureTypes(engine::TypeRegistry& r) {
  r.Register<PermissionsManager>("PermissionsManager")
      .Field("useCamera", &PermissionsManager::useCamera)
      .Field("useMicrophone", &PermissionsManager::useMicrophone)
      .Field("useLocation", &PermissionsManager::useLocation)
      .Field("useExtStorage", &PermissionsManager::useExtStorage)
      .Operation("RequestPermissions", &PermissionsManager::RequestPermissions);
  r.RegisterEnum<VideoManager::Resolution>("VideoManager.Resolution",
                                           {{"VGA", VideoManager::Resolution::VGA},
                                            {"HD", VideoManager::Resolution::HD},
                                            {"FullHD", VideoManager::Resolution::FullHD}});
  r.RegisterEnum<VideoManager::AudioType>(
      "VideoManager.AudioType", {{"noAudio", VideoManager::AudioType::noAudio},
                                 {"inGameAudio", VideoManager::AudioType::inGameAudio},
                                 {"microphoneAudio", VideoManager::AudioType::microphoneAudio},
                                 {"all", VideoManager::AudioType::all}});
  r.Register<VideoManager>("VideoManager")
      .Field("replayVideo", &VideoManager::replayVideo)
      .Field("previewPanel", &VideoManager::previewPanel)
      .Field("resolution", &VideoManager::resolution)
      .Field("fps", &VideoManager::fps)
      .Field("audioType", &VideoManager::audioType)
      .Field("OnCaptureEnd", &VideoManager::OnCaptureEnd)
      .Operation("ChangeAudioType",
                 static_cast<void (VideoManager::*)(int)>(&VideoManager::ChangeAudioType))
      .Operation("StartRecording", &VideoManager::StartRecording)
      .Operation("StopRecording", &VideoManager::StopRecording)
      .Operation("SaveVideo", &VideoManager::SaveVideo)
      .Operation("DeleteVideo", &VideoManager::DeleteVideo)
      .Operation("StopVideoPlayer", &VideoManager::StopVideoPlayer)
      .Operation("RequestMicPermission", &VideoManager::RequestMicPermission);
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
