#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere in the object's own space. Under non-uniform scale it stays round, sized by the
// largest scale axis.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  ColliderShape worldShape() const override;
};

}  // namespace engine
