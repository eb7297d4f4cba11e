#include "effects/motion/proximity_event.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/render/camera.h"

void ProximityEvent::Start() {
  if (engine::Camera* main = engine::Camera::main(engine())) camera = &main->transform();
  thisObject = &transform();
}

void ProximityEvent::LateUpdate() {
  // A camera made after this started (the AR scene's, once its session runs) is taken then.
  if (!camera) {
    engine::Camera* main = engine::Camera::main(engine());
    if (!main) return;
    camera = &main->transform();
  }
  distance = engine::Vector3::Distance(camera->position(), thisObject->position());
  if (distance <= thresholdDistance && !isNear) {
    DoWhenNear.Invoke();
    isNear = true;
    isFar = false;
  } else if (distance > thresholdDistance && !isFar) {
    DoWhenFar.Invoke();
    isFar = true;
    isNear = false;
  }
}
