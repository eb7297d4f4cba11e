/*
 * Turns a new single touch into a click by casting a ray from the main camera and comparing what
 * it hits with the target. Start prepares the layer mask and the default target that CheckClick
 * uses.
 */
#include "effects/interaction/check_3d_object_clicked.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "platform/log.h"

void Check3DObjectClicked::Start() {
  collisionLayerMask = engine::LayerMask::GetMask({kLayer});
  if (!gameObjectToHit) gameObjectToHit = GetComponent<engine::Collider>();
}

void Check3DObjectClicked::Update() {
  const engine::Input& input = engine().input();
  // Testing for Began keeps a finger held down from clicking again every frame.
  if (input.touchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Began)
    CheckClick(input.GetTouch(0).position);
}

void Check3DObjectClicked::CheckClick(engine::Vector2 screenPosition) {
  const engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) return;
  const auto hit = engine::Physics::Raycast(
      camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0}), kReach, collisionLayerMask,
      engine::QueryTriggerInteraction::Collide);
  if (!hit || !hit->collider) return;
  platform::Log::Info("We hit this: " + hit->collider->name());
  // Objects are compared, not colliders, so another collider on the target's object counts too.
  if (gameObjectToHit && &hit->collider->gameObject() == &gameObjectToHit->gameObject())
    onClick.Invoke();
}
