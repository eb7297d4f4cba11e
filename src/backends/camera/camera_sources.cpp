/*
 * Chooses a camera class by the prefix of the spec, gives it the whole spec as its name and the
 * remainder as its argument, and opens it before handing it out. The caller therefore gets an open
 * device, an error text, or a null device for "none".
 */
#include "backends/camera/camera_sources.h"

#include "backends/camera/recorded_camera.h"
#include "backends/camera/synthetic_camera.h"
#include "backends/camera/webcam_camera.h"

namespace platform {
namespace {

using Opened = Result<std::unique_ptr<CameraDevice>>;

// The caller has already matched the prefix: "file:a.mp4" after "file:" leaves "a.mp4".
std::string After(const std::string& spec, std::string_view prefix) {
  return spec.substr(prefix.size());
}

// Open reports failure as a non-empty text; the camera is then destroyed and only the text is
// passed on.
Opened Made(std::unique_ptr<CameraDevice> camera) {
  if (std::string error = camera->Open(); !error.empty()) return Opened::Failure(error);
  return Opened::Success(std::move(camera));
}

}  // namespace

Opened OpenCameraSource(const std::string& spec, const CameraSourceOptions& options) {
  if (spec == "none") return Opened::Success(nullptr);
  if (spec == "webcam")
    return Made(std::make_unique<WebcamCamera>(spec, "/dev/video0", options.verticalFov));
  if (spec.starts_with("webcam:"))
    return Made(std::make_unique<WebcamCamera>(spec, After(spec, "webcam:"), options.verticalFov));
  if (spec.starts_with("file:"))
    return Made(
        RecordedCamera::Video(spec, After(spec, "file:"), options.pacing, options.verticalFov));
  if (spec.starts_with("images:"))
    return Made(RecordedCamera::Pictures(spec, After(spec, "images:"), options.pacing,
                                         options.verticalFov));
  if (spec.starts_with("synthetic:")) {
    // The scene is parsed before any camera exists, so a bad description is reported here and
    // never reaches Open.
    auto scene = SyntheticScene::FromSpec(After(spec, "synthetic:"));
    if (!scene) return Opened::Failure("camera " + spec + ": " + scene.Error());
    return Made(std::make_unique<SyntheticCamera>(spec, std::move(scene).Value(), options.pacing,
                                                  options.truthFile));
  }
  return Opened::Failure(
      "unknown camera source '" + spec +
      "' (webcam[:/dev/videoN], file:VIDEO, images:DIR, synthetic:SPEC or none)");
}

}  // namespace platform
