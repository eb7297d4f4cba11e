#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "platform/result.h"
#include "platform/tracking/camera_intrinsics.h"

namespace platform {

// What a calibration found for a camera: its pinhole model at the size the views were taken at,
// and its lens distortion (OpenCV's order: k1, k2, p1, p2[, k3...]; empty or zeros: none).
struct CameraCalibration {
  CameraIntrinsics camera;
  std::vector<double> distortion;
  double reprojectionError = 0;  // RMS, pixels; 0 when the file does not say

  bool Distorts() const;
  // The model for pictures of `width` x `height`: the calibrated one scaled when the size differs
  // with the same shape; an error naming both sizes when the shapes differ.
  Result<CameraIntrinsics> For(int width, int height) const;
};

// OpenCV's FileStorage format (YAML, XML or JSON, by the file's extension) with the keys
// `image_width`, `image_height`, `camera_matrix` (3x3) and `distortion_coefficients` (4, 5, 8,
// 12 or 14 values). A missing file, a missing key or an implausible value is an error naming the
// file and what is wrong.
Result<CameraCalibration> ReadCameraCalibration(const std::filesystem::path& file);
// Empty on success, else why the file could not be written.
std::string WriteCameraCalibration(const std::filesystem::path& file,
                                   const CameraCalibration& calibration);

}  // namespace platform
