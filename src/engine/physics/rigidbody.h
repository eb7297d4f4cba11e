#pragma once

#include "engine/core/component.h"

namespace engine {

// Marks an object (and the colliders under it) as one moving body. Only its flags are kept;
// there is no simulation of forces.
class Rigidbody : public Component {
 public:
  Rigidbody() : Component(false) {}

  bool isKinematic = false;
  bool useGravity = true;
};

}  // namespace engine
