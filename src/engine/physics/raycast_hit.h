#pragma once

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Transform;

// Where a ray met a collider: the point and the surface normal there (world space), the
// distance along the ray, and the collider with its object's transform.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
};

}  // namespace engine
