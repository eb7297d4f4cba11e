/*
 * Each Update turns the filtered fingers' movement into one screen delta, which Translate applies
 * to the object's position by way of the camera's screen space.
 */
#include "engine/gestures/finger_translate.h"

#include "engine/engine.h"
#include "engine/gestures/touch_gestures.h"
#include "engine/render/camera.h"

namespace engine {

void FingerTranslate::Update() {
  const auto fingers = GetFingers(engine().system<TouchGestures>());
  const Vector2 delta = TouchGestures::ScreenDelta(fingers);
  if (delta.x != 0.0f || delta.y != 0.0f) Translate(delta);
}

std::optional<Vector3> FingerTranslate::MovedWorldPoint(Vector2 screenDelta) const {
  const engine::Camera* camera = TouchGestures::CameraOrMain(Camera.get(), engine());
  if (!camera) return std::nullopt;
  Vector3 screen = camera->WorldToScreenPoint(transform().position());
  // Only x and y shift; z stays as projected, which keeps the object's depth on the way back.
  screen.x += screenDelta.x;
  screen.y += screenDelta.y;
  return camera->ScreenToWorldPoint(screen);
}

void FingerTranslate::Translate(Vector2 screenDelta) {
  // Without a camera the object stays where it is.
  if (const auto moved = MovedWorldPoint(screenDelta)) transform().SetPosition(*moved);
}

}  // namespace engine
