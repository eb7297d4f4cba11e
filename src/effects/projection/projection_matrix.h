#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

// Makes the camera on its object look through a flat rectangle (the projection screen, laid out
// as the 10 x 10 plane primitive in its local x-z plane) as through a window: after every
// frame's updates the frustum is set to run from the eye through the rectangle's edges, with
// the matching view; optionally the camera is also turned to the rectangle and given a field of
// view that covers it.
class ProjectionMatrix : public engine::Component {
 public:
  ProjectionMatrix() = default;

  engine::Ref<engine::GameObject> projectionScreen;
  bool estimateViewFrustum = true;

  // The generalized perspective projection of a screen with corners pa (lower left),
  // pb (lower right) and pc (upper left) seen from `eye`.
  struct Frustum {
    engine::Matrix4x4 projection;
    engine::Matrix4x4 view;
    float left = 0, right = 0, bottom = 0, top = 0;
  };
  static Frustum Compute(const engine::Vector3& pa, const engine::Vector3& pb,
                         const engine::Vector3& pc, const engine::Vector3& eye, float nearPlane,
                         float farPlane);
  // Vertical degrees that cover the screen, by the camera's aspect (width over height).
  static float EstimatedFieldOfView(const engine::Vector3& pa, const engine::Vector3& pb,
                                    const engine::Vector3& pc, const engine::Vector3& eye,
                                    float aspect);

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> cameraComponent;
};
