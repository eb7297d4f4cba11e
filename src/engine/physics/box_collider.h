#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box in the object's own space; rotated and scaled with the object.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  ColliderShape worldShape() const override;
};

}  // namespace engine
