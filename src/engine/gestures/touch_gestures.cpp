/*
 * Keeps a list of fingers in step with the input's touches and offers static helpers for average
 * movement, camera choice and damping. The Poll order matters: drop fingers lifted last frame, age
 * the rest, merge in the touches, mark vanished ones, then raise fingerUp.
 */
#include "engine/gestures/touch_gestures.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

void TouchGestures::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  // Goes before matching, or a new touch reusing an id would find the lifted finger and inherit
  // its start.
  std::erase_if(fingers_, [](const Finger& f) { return f.up; });
  for (Finger& finger : fingers_) {
    finger.lastScreenPosition = finger.screenPosition;
    finger.down = false;
  }
  for (const Touch& touch : engine_.input().touches()) {
    auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.index == touch.fingerId; });
    if (finger == fingers_.end()) {
      // A touch that began and ended within one frame is still a finger for that frame.
      const Vector2 start = touch.position - touch.deltaPosition;
      Finger made;
      made.index = touch.fingerId;
      // First seen at (110, 50) with delta (10, 0), a touch starts at (100, 50), keeping its first
      // movement.
      made.startScreenPosition = start;
      made.lastScreenPosition = start;
      made.startedOverGui = OverGui(start);
      made.down = true;
      fingers_.push_back(made);
      // push_back may reallocate, so the iterator is taken afresh.
      finger = fingers_.end() - 1;
    }
    finger->screenPosition = touch.position;
    finger->isOverGui = OverGui(touch.position);
    finger->up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  }
  // A touch the input dropped without an end (none should) ends its finger too.
  for (Finger& finger : fingers_) {
    const auto& touches = engine_.input().touches();
    if (std::none_of(touches.begin(), touches.end(),
                     [&](const Touch& t) { return t.fingerId == finger.index; }))
      finger.up = true;
  }
  // Loops over a copy, so a handler that changes fingers_ cannot invalidate the iteration.
  for (const Finger& finger : std::vector<Finger>(fingers_))
    if (finger.up) fingerUp.Raise(finger);
}

bool TouchGestures::OverGui(Vector2 screenPoint) {
  return engine_.system<UiSystem>().RaycastUi(screenPoint) != nullptr;
}

Vector2 TouchGestures::ScreenDelta(std::span<const Finger* const> fingers) {
  if (fingers.empty()) return Vector2();
  Vector2 sum;
  for (const Finger* finger : fingers) sum = sum + finger->ScreenDelta();
  return sum / static_cast<float>(fingers.size());
}

Camera* TouchGestures::CameraOrMain(Camera* given, const Engine& engine) {
  return given ? given : Camera::main(engine);
}

float TouchGestures::DampenFactor(float dampening, float deltaTime) {
  if (dampening < 0.0f) return 1.0f;
  // Dampening 10 over 0.1 s gives 1 - e^-1, about 0.63; two 0.05 s steps cover the same share.
  return 1.0f - std::exp(-dampening * deltaTime);
}

}  // namespace engine
