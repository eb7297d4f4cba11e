/*
 * Opens a camera from its textual spec. The spec is parsed first, then its source prefix picks the
 * class to build, and calibration and facing are set before the device is opened. Each failure on
 * the way comes back as an error and the half-made camera is destroyed with its unique_ptr.
 */
#include "backends/camera/camera_sources.h"

#include "backends/camera/camera_spec.h"
#include "backends/camera/recorded_camera.h"
#include "backends/camera/synthetic_camera.h"
#include "backends/camera/webcam_camera.h"
#include "platform/log.h"

namespace platform {
namespace {

using Opened = Result<std::unique_ptr<CameraDevice>>;

// The caller must already have checked that the spec starts with the prefix: "webcam:/dev/video1"
// without "webcam:" leaves "/dev/video1".
std::string After(const std::string& spec, std::string_view prefix) {
  return spec.substr(prefix.size());
}

// Builds the device without opening it, and returns null for a source it does not know. A size or
// rate the spec leaves out is passed on as 0.
std::unique_ptr<CameraBase> Make(const std::string& name, const CameraSpec& spec,
                                 const CameraSourceOptions& options) {
  const std::string& source = spec.source;
  if (source == "webcam" || source.starts_with("webcam:"))
    return std::make_unique<WebcamCamera>(
        name, source == "webcam" ? "/dev/video0" : After(source, "webcam:"), options.verticalFov,
        VideoMode{spec.width.value_or(0), spec.height.value_or(0), spec.fps.value_or(0), {}});
  if (source.starts_with("file:"))
    return RecordedCamera::Video(name, After(source, "file:"), options.pacing, options.verticalFov);
  if (source.starts_with("images:"))
    return RecordedCamera::Pictures(name, After(source, "images:"), options.pacing,
                                    options.verticalFov);
  return nullptr;
}

}  // namespace

Opened OpenCameraSource(const std::string& name, const CameraSourceOptions& options) {
  // Success with a null pointer, so callers must check the device as well as the result.
  if (name == "none") return Opened::Success(nullptr);
  auto spec = ParseCameraSpec(name);
  if (!spec) return Opened::Failure(spec.Error());
  std::unique_ptr<CameraBase> camera;
  if (spec.Value().source.starts_with("synthetic:")) {
    auto scene = SyntheticScene::FromSpec(After(spec.Value().source, "synthetic:"));
    if (!scene) return Opened::Failure("camera " + name + ": " + scene.Error());
    camera = std::make_unique<SyntheticCamera>(name, std::move(scene).Value(), options.pacing,
                                               options.truthFile);
    if (options.calibration)
      Log::Warning("camera " + name +
                   ": a synthetic camera's own model is exact; the calibration is not used");
  } else {
    camera = Make(name, spec.Value(), options);
    if (!camera)
      return Opened::Failure(
          "unknown camera source '" + name +
          "' (webcam[:/dev/videoN], file:VIDEO, images:DIR, synthetic:SPEC or none)");
    camera->SetCalibration(options.calibration);
  }
  // Has to come before Open, as the base class asks for the facing to be set on an unopened
  // source.
  camera->SetNamedFacing(spec.Value().front ? CameraFacing::Front : CameraFacing::Back);
  // Open reports success with an empty string.
  if (std::string error = camera->Open(); !error.empty()) return Opened::Failure(error);
  return Opened::Success(std::move(camera));
}

}  // namespace platform
