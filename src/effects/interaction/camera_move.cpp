/*
 * Start looks up the character controller, and without one Update does nothing. Each frame the
 * motion is built afresh from the input.
 */
#include "effects/interaction/camera_move.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/physics/character_controller.h"
#include "platform/log.h"

using engine::Vector3;

void CameraMove::Start() {
  controller = GetComponent<engine::CharacterController>();
  if (!controller)
    platform::Log::Error("CameraMove on " + name() + ": no character controller to move with");
}

void CameraMove::Update() {
  if (!controller) return;
  const engine::Input& input = engine().input();
  const auto dt = static_cast<float>(engine().time().deltaTime());
  moveDirection = transform().TransformDirection(
                      Vector3(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical"))) *
                  speed;
  // Replaces the vertical speed in every frame the button is held.
  if (input.GetButton("Jump")) moveDirection.y = jumpSpeed;
  moveDirection.y -= gravity * dt;
  // Speed becomes distance here: 6 units a second over 0.02 seconds moves 0.12.
  controller->Move(moveDirection * dt);
  const float mouseX = input.GetAxis("Mouse X");
  // Only the sign of the mouse movement counts, not its size.
  if (mouseX < 0.0f) transform().Rotate(Vector3::up(), -speed);
  if (mouseX > 0.0f) transform().Rotate(Vector3::up(), speed);
}
