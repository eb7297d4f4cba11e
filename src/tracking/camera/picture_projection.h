#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/render/camera.h"
#include "platform/tracking/camera_intrinsics.h"

namespace tracking {

// The projection under which content drawn in the camera's frame (as a tracker reports poses)
// lands on the camera picture as the background shows it in a viewport of `viewportWidth` by
// `viewportHeight`: the picture's focal lengths and principal point, cut to the part of the
// picture the fit shows (Fill crops the overflow, so a portrait camera on a landscape screen
// shows a narrower vertical angle than its own). For a picture shown mirrored, pass the mirrored
// model.
engine::Matrix4x4 PictureProjection(const platform::CameraIntrinsics& camera,
                                    engine::BackgroundFit fit, int viewportWidth,
                                    int viewportHeight, float zNear, float zFar);

}  // namespace tracking
