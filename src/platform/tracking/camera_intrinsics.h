#pragma once

namespace platform {

// The pinhole model of a camera image, in pixels: focal lengths and the principal point.
struct CameraIntrinsics {
  int width = 0;
  int height = 0;
  double fx = 0;
  double fy = 0;
  double cx = 0;
  double cy = 0;

  // What a camera with this vertical field of view (degrees) and square pixels would report,
  // for sources that know nothing better.
  static CameraIntrinsics FromFieldOfView(int width, int height, double verticalFovDegrees);
  // The model of the picture mirrored left to right.
  CameraIntrinsics Mirrored() const;
  // Vertical field of view in degrees.
  double VerticalFieldOfView() const;
  bool operator==(const CameraIntrinsics&) const = default;
};

}  // namespace platform
