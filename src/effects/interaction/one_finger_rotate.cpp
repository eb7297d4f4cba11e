#include "effects/interaction/one_finger_rotate.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/gestures/touch_gestures.h"
#include "engine/gestures/touch_selectable.h"

namespace {
// The pixel distance is scaled by pi / 180 as if it were degrees to radians.
constexpr float kPixelScale = 0.017453292f;
}  // namespace

void OneFingerRotate::Start() {
  if (!RequiredSelectable) RequiredSelectable = GetComponent<engine::TouchSelectable>();
}

void OneFingerRotate::Update() {
  const auto fingers = GetFingers(engine().system<engine::TouchGestures>());
  const engine::Vector2 d = engine::TouchGestures::ScreenDelta(fingers);
  if (d.x != 0.0f) transform().Rotate(engine::Vector3::up(), -(d.x * speed * kPixelScale));
}
