/*
 * Moves an object across without collision checks and lets one downward ray cast from its position
 * limit a fall. Each call recomputes the grounded flag, so a move without downward motion leaves
 * it false.
 */
#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace engine {

void CharacterController::Move(const Vector3& motion) {
  Vector3 position = transform().position() + Vector3(motion.x, 0.0f, motion.z);
  grounded_ = false;
  if (motion.y < 0.0f) {
    const float feet = height / 2;
    // The ray covers the half height plus the fall: height 2 and motion.y -0.5 give 1 + 0.5 = 1.5.
    const auto below =
        Physics::Raycast(Ray(position, Vector3::down()), feet - motion.y,
                         Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    if (below) {
      position.y = below->point.y + feet;
      grounded_ = true;
    } else {
      position.y += motion.y;
    }
  } else {
    position.y += motion.y;
  }
  transform().SetPosition(position);
}

}  // namespace engine
