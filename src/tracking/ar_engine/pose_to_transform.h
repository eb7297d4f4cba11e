#pragma once

#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"
#include "platform/tracking/pose.h"

namespace tracking {

engine::Matrix4x4 ToMatrix(const platform::Pose& pose);
platform::Pose ToPose(const engine::Matrix4x4& matrix);

// A pose in the camera's frame as it shows on the picture drawn behind the content: on a picture
// shown mirrored (a camera facing the user) a page seen at x shows at -x, so the pose is reflected
// across the camera's vertical plane on both sides. That keeps it a rotation: content is placed
// on the mirrored page without being drawn mirror-written.
engine::Matrix4x4 ToShownMatrix(const engine::Matrix4x4& pose, bool mirrored);

// Sets the transform's local position, rotation and scale from the pose (the scale is replaced,
// not multiplied, so it never accumulates across frames).
void PoseToTransform(const platform::Pose& pose, engine::Transform& transform);

}  // namespace tracking
