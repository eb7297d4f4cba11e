#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "backends/backend_only.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"

namespace platform {

// An object's pose in OpenCV's right-handed conventions: OpenCV's camera has y down where the
// engine's has y up, and the model's points take the same flip (ToCvFrame), so that the pose
// stays a proper rotation: x = R · ToCvFrame(p) + t. Pose = F · [R | t] · F with F = diag(1, -1,
// 1).
struct CvPose {
  cv::Vec3d rvec, tvec;

  static CvPose From(const Pose& pose);
  Pose ToPose() const;
  cv::Matx33d Rotation() const;
};

cv::Matx33d CameraMatrix(const CameraIntrinsics& camera);

// A model point or direction from the engine's frame (y up) into the one OpenCV poses act on (y
// down), and back: the flip is its own inverse.
inline cv::Point3f ToCvFrame(const cv::Point3f& p) { return {p.x, -p.y, p.z}; }

// A pose that sees the point `centre` of the model from `direction` (unit, from the centre
// towards the camera) at `distance`, with the model's `up` as near the view's up as can be.
Pose LookAtPose(const cv::Vec3f& centre, const cv::Vec3f& direction, float distance,
                const cv::Vec3f& up = {0, 1, 0});

// `count` directions spread evenly over the sphere (a Fibonacci lattice).
std::vector<cv::Vec3f> SphereDirections(int count);

// Angle between two poses' rotations in degrees.
double RotationDifferenceDegrees(const Pose& a, const Pose& b);

}  // namespace platform
