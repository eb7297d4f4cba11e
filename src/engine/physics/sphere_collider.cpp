/*
 * Places the sphere in world space; magnitudes keep a mirrored scale positive: radius 0.5 under
 * scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ColliderShape SphereCollider::worldShape() const {
  const Vector3 scale = transform().lossyScale();
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return SphereShape{transform().TransformPoint(center), std::fabs(radius) * largest};
}

}  // namespace engine
