/*
 * Turns the box's local center and size into a world-space BoxShape, using the transform's
 * position, rotation and scale.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ColliderShape BoxCollider::worldShape() const {
  // Extents are half sizes. A mirrored scale makes them negative, hence the fabs below: size 2 at
  // scale -3 gives -3, stored as 3.
  const Vector3 scaled = Vector3::Scale(size, transform().lossyScale()) * 0.5f;
  return BoxShape{transform().TransformPoint(center),
                  transform().rotation(),
                  {std::fabs(scaled.x), std::fabs(scaled.y), std::fabs(scaled.z)}};
}

}  // namespace engine
