#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class CharacterController;
}

// Walks a desktop test camera with the keyboard and the mouse: the arrows or WASD move it along
// its own directions at `speed`, Space lifts it at `jumpSpeed`, gravity pulls it down, and moving
// the mouse sideways turns it by `speed` degrees a frame. It moves through the character
// controller on its object, which keeps it on the ground.
class CameraMove : public engine::Component {
 public:
  float speed = 6.0f;
  float jumpSpeed = 8.0f;
  float gravity = 20.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 moveDirection;
  engine::CharacterController* controller = nullptr;
};
