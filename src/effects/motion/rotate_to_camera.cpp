/*
 * Aims an object at the camera's position after shifting that point along the parent's forward
 * axis to the object's own depth.
 */
#include "effects/motion/rotate_to_camera.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/camera.h"

using engine::Vector3;

void RotateToCamera::Update() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) return;
  const engine::Transform* parent = transform().parent();
  const Vector3 f = parent ? parent->forward() : Vector3::forward();
  const Vector3 c = camera->transform().position();
  const Vector3 p = transform().position();
  // The plane through the origin with normal -f: remove c's part along f.
  projectionOnPlaneThroughOrigin = c - f * Vector3::Dot(c, f);
  // With f (0, 0, 1), camera (3, 4, 10) and object (0, 0, 2), the projection (3, 4, 0) becomes the
  // target (3, 4, 2).
  const float d = Vector3::Dot(f, p);
  projectionOnPlaneThroughCurrentPosition = projectionOnPlaneThroughOrigin + f * d;
  transform().LookAt(projectionOnPlaneThroughCurrentPosition, -f);
}
