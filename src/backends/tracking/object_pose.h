#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "backends/backend_only.h"
#include "platform/tracking/camera_intrinsics.h"
#include "platform/tracking/pose.h"

namespace platform {

// An object's pose in OpenCV's camera convention (y down): the model's points (in the engine's
// frame, y up, times the target's scale) go to x = R p + t in OpenCV's camera frame. The engine's
// camera differs by y alone, so Pose = diag(1, -1, 1) · [R | t].
struct CvPose {
  cv::Vec3d rvec, tvec;

  static CvPose From(const Pose& pose);
  Pose ToPose() const;
  cv::Matx33d Rotation() const;
};

cv::Matx33d CameraMatrix(const CameraIntrinsics& camera);

// A pose that sees the point `centre` of the model from `direction` (unit, from the centre
// towards the camera) at `distance`, with the model's `up` as near the view's up as can be.
Pose LookAtPose(const cv::Vec3f& centre, const cv::Vec3f& direction, float distance,
                const cv::Vec3f& up = {0, 1, 0});

// `count` directions spread evenly over the sphere (a Fibonacci lattice).
std::vector<cv::Vec3f> SphereDirections(int count);

// Angle between two poses' rotations in degrees.
double RotationDifferenceDegrees(const Pose& a, const Pose& b);

}  // namespace platform
