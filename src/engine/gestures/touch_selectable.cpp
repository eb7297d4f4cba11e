/*
 * Updates the selection by casting a ray from the main camera through the start point of newly
 * landed fingers; without a camera it stays as it was.
 */
#include "engine/gestures/touch_selectable.h"

#include "engine/engine.h"
#include "engine/gestures/touch_gestures.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace engine {

void TouchSelectable::Update() {
  const Camera* camera = Camera::main(engine());
  if (!camera) return;
  for (const Finger& finger : engine().system<TouchGestures>().fingers()) {
    if (!finger.down || finger.startedOverGui) continue;
    const Vector2 at = finger.startScreenPosition;
    const auto hit = Physics::Raycast(camera->ScreenPointToRay({at.x, at.y, 0}));
    // When several fingers land in one frame, the last one decides.
    isSelected = hit && hit->collider && &hit->collider->gameObject() == &gameObject();
  }
}

}  // namespace engine
