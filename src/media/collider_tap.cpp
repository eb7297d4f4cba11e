/*
 * Tests the touches that begin in a frame with a ray from the main camera and raises the event
 * when the collider hit belongs to this very object.
 */
#include "media/collider_tap.h"

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

void ColliderTap::Update() {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) return;
  for (const engine::Touch& touch : engine().input().touches()) {
    if (touch.phase != engine::TouchPhase::Began) continue;
    const auto hit =
        engine::Physics::Raycast(camera->ScreenPointToRay({touch.position.x, touch.position.y, 0}));
    if (hit && hit->collider && &hit->collider->gameObject() == &gameObject()) {
      OnTap.Invoke();
      // At most one tap per frame, even when two fingers land together.
      return;
    }
  }
}
