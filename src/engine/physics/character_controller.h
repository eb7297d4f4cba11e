#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {

// Walks an object (a desktop test camera, a character) over the scene's colliders: Move goes
// where it is told across, and stops on the first collider below when it falls, with its feet
// (half its height under its position) on it. It has no collider of its own.
class CharacterController : public Component {
 public:
  CharacterController() : Component(false) {}

  float height = 2.0f;

  void Move(const Vector3& motion);
  // Whether the last move ended standing on something.
  bool isGrounded() const { return grounded_; }

 private:
  bool grounded_ = false;
};

}  // namespace engine
