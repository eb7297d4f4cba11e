#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backends/backend_only.h"
#include "backends/camera/camera_calibration.h"
#include "backends/camera/camera_pacing.h"
#include "platform/result.h"
#include "platform/tracking/camera_device.h"

namespace platform {

struct CameraSourceOptions {
  CameraPacing pacing = CameraPacing::RealTime;
  double verticalFov = 60;
  // Where a synthetic source writes its ground truth (JSON lines); empty: nowhere.
  std::filesystem::path truthFile;
  // The pictures' model and lens distortion for webcams, videos and picture folders (a synthetic
  // camera's own model is exact); none: a pinhole of `verticalFov`.
  std::optional<CameraCalibration> calibration;
};

// Makes and opens the source SPEC names: webcam[:/dev/videoN], file:VIDEO, images:DIR,
// synthetic:SPEC or none (no camera: a null device), with the options of CameraSpec. A source
// that cannot open is an error naming it.
Result<std::unique_ptr<CameraDevice>> OpenCameraSource(const std::string& spec,
                                                       const CameraSourceOptions& options);

}  // namespace platform
