/*
 * Builds the table through which text names reach C++ members: each Register call introduces a
 * type, and the calls chained to it bind strings to member pointers. RegisterCaptureTypes() is the
 * entry point; it runs the two file-local helpers, then registers the remaining types itself. The
 * code keeps no state of its own, as everything goes into the registry passed in. The strings are
 * independent of the C++ identifiers: when a member is renamed the compiler insists on a new
 * pointer but says nothing about the string, which existing scenes still use.
 */
#include "capture/capture_types.h"

#include "capture/camera_button_animation_controller.h"
#include "capture/capture_button_manager.h"
#include "capture/capture_photo_with_preview.h"
#include "capture/media_manager.h"
#include "capture/open_native_gallery.h"
#include "capture/permissions_manager.h"
#include "capture/record_button_effect.h"
#include "capture/replay_cam.h"
#include "capture/request_microphone_permission.h"
#include "capture/screenshot_manager.h"
#include "capture/sound_visualizer_microphone_source.h"
#include "capture/video_manager.h"
#include "capture/video_taker.h"
#include "engine/reflection/type_registry.h"

namespace {

// Covers the photo path from capture to saving, sharing or deleting, along with the gallery
// opener. Each chain ends at its semicolon, so a new Field or Operation must go before it to be
// bound to the right type.
void RegisterPhotosAndSharing(engine::TypeRegistry& r) {
  // Pairs each enumerator with its text, so a new format needs an entry here as well as in the
  // enum. The enum is registered ahead of ScreenshotManager, whose format field is next to be
  // bound.
  r.RegisterEnum<ScreenshotFormat>(
      "ScreenshotFormat", {{"PNG", ScreenshotFormat::PNG}, {"JPG", ScreenshotFormat::JPG}});
  r.Register<ScreenshotManager>("ScreenshotManager")
      .Field("exportFolder", &ScreenshotManager::exportFolder)
      .Field("fileNamePattern", &ScreenshotManager::fileNamePattern)
      .Field("format", &ScreenshotManager::format)
      .Field("jpgQuality", &ScreenshotManager::jpgQuality)
      .Field("captureInterface", &ScreenshotManager::captureInterface)
      .Operation("Capture", &ScreenshotManager::Capture)
      .Operation("UpdateAll", &ScreenshotManager::UpdateAll);
  // CaptureWithPreview takes a bool, so whoever invokes it by name has to supply the choice
  // between saving and preview only. The two OnCaptureEnd delegates are public in the class but
  // are left out, since they are listeners for the capture event and not actions for a scene.
  // FileLocation() is left out too and is reached from C++.
  r.Register<CapturePhotoWithPreview>("CapturePhotoWithPreview")
      .Field("previewPanel", &CapturePhotoWithPreview::previewPanel)
      .Field("OnCaptureEnd", &CapturePhotoWithPreview::OnCaptureEnd)
      .Operation("CaptureWithPreview", &CapturePhotoWithPreview::CaptureWithPreview)
      .Operation("SavePhoto", &CapturePhotoWithPreview::SavePhoto)
      .Operation("DeletePhoto", &CapturePhotoWithPreview::DeletePhoto);
  // IsPhoto is a Property, so reads and writes go through the getter and setter instead of
  // straight to a member. The mixed capitals, doAfterPreview beside DoAfterSaved, are part of the
  // names and must be kept as they are.
  r.Register<MediaManager>("MediaManager")
      .Property("IsPhoto", &MediaManager::IsPhoto, &MediaManager::SetIsPhoto)
      .Field("doAfterPreview", &MediaManager::doAfterPreview)
      .Field("DoAfterSaved", &MediaManager::DoAfterSaved)
      .Field("DoAfterSaveFailed", &MediaManager::DoAfterSaveFailed)
      .Field("DoAfterShared", &MediaManager::DoAfterShared)
      .Field("DoAfterDiscarded", &MediaManager::DoAfterDiscarded)
      .Operation("SaveCapture", &MediaManager::SaveCapture)
      .Operation("ShareCapture", &MediaManager::ShareCapture)
      .Operation("DeleteCapture", &MediaManager::DeleteCapture);
  r.Register<OpenNativeGallery>("OpenNativeGallery")
      .Operation("OpenGallery", &OpenNativeGallery::OpenGallery)
      .Operation("GetPath", &OpenNativeGallery::GetPath);
}

// Operation names are bound per type: StartRecording and StopRecording appear here for ReplayCam
// and again below for VideoManager and CameraButtonAnimationController, each with its own member
// pointer.
void RegisterSecondRecorder(engine::TypeRegistry& r) {
  r.Register<ReplayCam>("ReplayCam")
      .Field("width", &ReplayCam::width)
      .Field("height", &ReplayCam::height)
      .Field("frameRate", &ReplayCam::frameRate)
      .Field("recordMicrophone", &ReplayCam::recordMicrophone)
      .Operation("StartRecording", &ReplayCam::StartRecording)
      .Operation("StopRecording", &ReplayCam::StopRecording);
  r.Register<VideoTaker>("VideoTaker")
      .Field("startSound", &VideoTaker::startSound)
      .Field("stopSound", &VideoTaker::stopSound)
      .Field("timerText", &VideoTaker::timerText)
      .Field("redDot", &VideoTaker::redDot)
      .Operation("StartStopVideoRecording", &VideoTaker::StartStopVideoRecording);
  r.Register<RequestMicrophonePermission>("RequestMicrophonePermission")
      .Operation("RequestMicPermission", &RequestMicrophonePermission::RequestMicPermission);
  // Registered by name alone: a scene can refer to the type, but it has no fields to set and no
  // operations to call through the registry.
  r.Register<SoundVisualizerMicrophoneSource>("SoundVisualizerMicrophoneSource");
}

}  // namespace

void RegisterCaptureTypes(engine::TypeRegistry& r) {
  RegisterPhotosAndSharing(r);
  RegisterSecondRecorder(r);
  r.Register<PermissionsManager>("PermissionsManager")
      .Field("useCamera", &PermissionsManager::useCamera)
      .Field("useMicrophone", &PermissionsManager::useMicrophone)
      .Field("useLocation", &PermissionsManager::useLocation)
      .Field("useExtStorage", &PermissionsManager::useExtStorage)
      .Operation("RequestPermissions", &PermissionsManager::RequestPermissions);
  // The nested enums carry the name of their class as a prefix, which keeps a common word such as
  // Resolution apart from any other enum of that name.
  r.RegisterEnum<VideoManager::Resolution>("VideoManager.Resolution",
                                           {{"VGA", VideoManager::Resolution::VGA},
                                            {"HD", VideoManager::Resolution::HD},
                                            {"FullHD", VideoManager::Resolution::FullHD}});
  using Bitrate = VideoManager::Bitrate;
  r.RegisterEnum<Bitrate>("VideoManager.Bitrate", {{"TwoMbit", Bitrate::TwoMbit},
                                                   {"ThreeMbit", Bitrate::ThreeMbit},
                                                   {"FourMbit", Bitrate::FourMbit},
                                                   {"FiveMbit", Bitrate::FiveMbit},
                                                   {"SixMbit", Bitrate::SixMbit},
                                                   {"SevenMbit", Bitrate::SevenMbit}});
  // The enumerator texts follow the C++ spelling, lower-case first letter included, unlike the
  // bitrate names above.
  r.RegisterEnum<VideoManager::AudioType>(
      "VideoManager.AudioType", {{"noAudio", VideoManager::AudioType::noAudio},
                                 {"inGameAudio", VideoManager::AudioType::inGameAudio},
                                 {"microphoneAudio", VideoManager::AudioType::microphoneAudio},
                                 {"all", VideoManager::AudioType::all}});
  // ChangeAudioType is overloaded, so its bare address would be ambiguous; the static_cast picks
  // the overload taking an int. Removing the cast breaks the build, and changing its signature
  // changes which argument the named operation takes.
  r.Register<VideoManager>("VideoManager")
      .Field("replayVideo", &VideoManager::replayVideo)
      .Field("previewPanel", &VideoManager::previewPanel)
      .Field("resolution", &VideoManager::resolution)
      .Field("fps", &VideoManager::fps)
      .Field("bitrate", &VideoManager::bitrate)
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
  // Of the time limits only maxRecordingTimeInSeconds can be set by a scene. The tap window of 0.2
  // s and the hold of 1 s are static constants with no entry here. Countdown and StartTimer are
  // public but are routines, and are not offered as operations.
  r.Register<CaptureButtonManager>("CaptureButtonManager")
      .Field("timerText", &CaptureButtonManager::timerText)
      .Field("recordStart", &CaptureButtonManager::recordStart)
      .Field("recordStop", &CaptureButtonManager::recordStop)
      .Field("onTouchDown", &CaptureButtonManager::onTouchDown)
      .Field("onTouchUp", &CaptureButtonManager::onTouchUp)
      .Field("onTap", &CaptureButtonManager::onTap)
      .Field("maxRecordingTimeInSeconds", &CaptureButtonManager::maxRecordingTimeInSeconds)
      .Operation("StartStopRecording", &CaptureButtonManager::StartStopRecording);
  // A member pointer does not carry default arguments: the 0.2f of Capture and the 1.0f of
  // StartRecording apply to direct C++ calls, while through these pointers both functions take an
  // explicit float.
  r.Register<CameraButtonAnimationController>("CameraButtonAnimationController")
      .Field("baseImage", &CameraButtonAnimationController::baseImage)
      .Field("captureImage", &CameraButtonAnimationController::captureImage)
      .Field("recordImage", &CameraButtonAnimationController::recordImage)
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
