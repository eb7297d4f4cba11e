#pragma once

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "platform/tracking/pose.h"

namespace tracking {

engine::Matrix4x4 ToMatrix(const platform::Pose& pose);
platform::Pose ToPose(const engine::Matrix4x4& matrix);

// Sets the transform's local position, rotation and scale from the pose (the scale is replaced,
// not multiplied, so it never accumulates across frames).
void PoseToTransform(const platform::Pose& pose, engine::Transform& transform);

}  // namespace tracking
