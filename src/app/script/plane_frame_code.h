#pragma once

#include <optional>
#include <string>

#include "platform/codec/image.h"
#include "platform/result.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace app {

// Reads the frame number that a sample clip (its block code, platform::FrameNumberCode) shows on
// a video plane in a drawn frame: each block's place on the video picture is found on the plane's
// mesh by its texture coordinates (on the face turned to the camera), projected to the screen
// and read there. Each block is judged against the code band's grey margin beside it, so light
// and material tint on the plane do not matter. `videoWidth` x `videoHeight` is the clip's size.
platform::Result<int> ReadFrameCodeOnPlane(const engine::GameObject& plane,
                                           const engine::Camera& camera,
                                           const platform::Image& frame, int videoWidth,
                                           int videoHeight);

}  // namespace app
