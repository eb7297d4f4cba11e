/*
 * Copies poses to and from engine matrices element by element in unchanged order, and splits a
 * pose into the local position, rotation and scale of a transform.
 */
#include "tracking/ar_engine/pose_to_transform.h"

#include <algorithm>

namespace tracking {

engine::Matrix4x4 ToMatrix(const platform::Pose& pose) {
  engine::Matrix4x4 matrix;
  std::copy(pose.m.begin(), pose.m.end(), matrix.m);
  return matrix;
}

platform::Pose ToPose(const engine::Matrix4x4& matrix) {
  platform::Pose pose;
  std::copy(std::begin(matrix.m), std::end(matrix.m), pose.m.begin());
  return pose;
}

engine::Matrix4x4 ToShownMatrix(const engine::Matrix4x4& pose, bool mirrored) {
  if (!mirrored) return pose;
  const engine::Matrix4x4 mirror = engine::Matrix4x4::Scale({-1.f, 1.f, 1.f});
  // The left factor negates the resulting x and the right one the incoming x: a position (2, 1, 5)
  // becomes (-2, 1, 5), and the two reflections cancel in the determinant.
  return mirror * pose * mirror;
}

void PoseToTransform(const platform::Pose& pose, engine::Transform& transform) {
  const engine::Matrix4x4 matrix = ToMatrix(pose);
  transform.SetLocalPosition(matrix.GetPosition());
  transform.SetLocalRotation(matrix.GetRotation());
  transform.SetLocalScale(matrix.GetLossyScale());
}

}  // namespace tracking
