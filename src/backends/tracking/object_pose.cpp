/*
 * Converts poses between the engine's y-up frame and OpenCV's y-down frame, and supplies the
 * geometry for looking at a model from around it. The conversion negates row 1 and column 1 of the
 * rotation and the y of the translation, so the same steps serve both ways. LookAtPose turns a
 * direction, such as one from SphereDirections, into a model-to-camera pose.
 */
#include "backends/tracking/object_pose.h"

#include <cmath>
#include <numbers>
#include <opencv2/calib3d.hpp>

namespace platform {
namespace {

double Flip(int axis) { return axis == 1 ? -1 : 1; }

}  // namespace

cv::Matx33d CameraMatrix(const CameraIntrinsics& c) {
  return {c.fx, 0, c.cx, 0, c.fy, c.cy, 0, 0, 1};
}

CvPose CvPose::From(const Pose& pose) {
  cv::Matx33d r;
  cv::Vec3d t;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      r(row, column) = Flip(row) * Flip(column) * pose(row, column);
    t[row] = Flip(row) * pose(row, 3);
  }
  CvPose out{.tvec = t};
  cv::Rodrigues(r, out.rvec);
  return out;
}

cv::Matx33d CvPose::Rotation() const {
  cv::Matx33d r;
  cv::Rodrigues(rvec, r);
  return r;
}

Pose CvPose::ToPose() const {
  const cv::Matx33d r = Rotation();
  Pose pose;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      pose(row, column) = static_cast<float>(Flip(row) * Flip(column) * r(row, column));
    pose(row, 3) = static_cast<float>(Flip(row) * tvec[row]);
  }
  return pose;
}

Pose LookAtPose(const cv::Vec3f& centre, const cv::Vec3f& direction, float distance,
                const cv::Vec3f& up) {
  const cv::Vec3f forward = -cv::normalize(direction);
  cv::Vec3f side = up.cross(forward);
  // Looking along `up` leaves the cross product near zero, with no side to normalise; z stands in,
  // which works for the default y up.
  if (cv::norm(side) < 1e-3) side = cv::Vec3f(0, 0, 1).cross(forward);
  side = cv::normalize(side);
  const cv::Vec3f upward = forward.cross(side);
  const cv::Vec3f eye = centre + cv::normalize(direction) * distance;
  Pose pose;
  const cv::Vec3f axes[3] = {side, upward, forward};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) pose(row, column) = axes[row][column];
    // Minus the eye along the camera's axes, so that the eye itself maps to the origin.
    pose(row, 3) = -axes[row].dot(eye);
  }
  return pose;
}

std::vector<cv::Vec3f> SphereDirections(int count) {
  std::vector<cv::Vec3f> out;
  const double golden = std::numbers::pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < count; ++i) {
    // The half step keeps y off the poles: 40 directions run from 0.975 to -0.975.
    const double y = 1 - 2 * (i + 0.5) / count;
    const double r = std::sqrt(1 - y * y);
    const double a = golden * i;
    out.emplace_back(static_cast<float>(r * std::cos(a)), static_cast<float>(y),
                     static_cast<float>(r * std::sin(a)));
  }
  return out;
}

double RotationDifferenceDegrees(const Pose& a, const Pose& b) {
  double trace = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) trace += a(k, i) * b(k, i);
  // The trace is 1 + 2 cos(angle), so a trace of 1 gives 90 degrees. Rounding can push the cosine
  // just past 1, where acos yields NaN, hence the clamp.
  return std::acos(std::clamp((trace - 1) / 2, -1.0, 1.0)) * 180 / std::numbers::pi;
}

}  // namespace platform
