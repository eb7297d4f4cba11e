/*
 * Converts between vertical field of view and focal length in pixels, and adjusts the principal
 * point for a mirrored picture.
 */
#include "platform/tracking/camera_intrinsics.h"

#include <cmath>
#include <numbers>

namespace platform {

CameraIntrinsics CameraIntrinsics::FromFieldOfView(int width, int height,
                                                   double verticalFovDegrees) {
  // Dividing by 360 halves the angle as well: 90 degrees at height 480 gives a focal length of
  // 240.
  const double halfAngle = verticalFovDegrees * std::numbers::pi / 360.0;
  const double focal = height / 2.0 / std::tan(halfAngle);
  return {.width = width,
          .height = height,
          .fx = focal,
          .fy = focal,
          .cx = width / 2.0,
          .cy = height / 2.0};
}

CameraIntrinsics CameraIntrinsics::Mirrored() const {
  CameraIntrinsics mirrored = *this;
  mirrored.cx = width - cx;
  return mirrored;
}

double CameraIntrinsics::VerticalFieldOfView() const {
  // Default intrinsics have fy 0, which must not reach the division.
  if (fy <= 0) return 0;
  return 2.0 * std::atan(height / 2.0 / fy) * 180.0 / std::numbers::pi;
}

}  // namespace platform
