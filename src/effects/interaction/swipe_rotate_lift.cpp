/*
 * Turns a swipe into either a turn about the up axis or a lift. HandleSwipe sets a flag for the
 * direction it recognises first, which blocks the other until FingerUp, subscribed while the
 * component is enabled, clears both. Start records the height that the lift limits are measured
 * from.
 */
#include "effects/interaction/swipe_rotate_lift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/gestures/touch_gestures.h"
#include "engine/render/camera.h"
#include "platform/log.h"

using engine::TouchGestures;
using engine::Vector3;

void SwipeRotateLift::Start() { posOffset = transform().position().y; }

void SwipeRotateLift::OnEnable() {
  fingerUpListener_ = engine().system<TouchGestures>().fingerUp.Add(
      [this](const engine::Finger& finger) { FingerUp(finger); });
}

void SwipeRotateLift::OnDisable() {
  engine().system<TouchGestures>().fingerUp.Remove(fingerUpListener_);
}

void SwipeRotateLift::FingerUp(const engine::Finger&) {
  swipeHorizontal = false;
  swipeVertical = false;
}

void SwipeRotateLift::HandleSwipe() {
  const auto fingers = GetFingers(engine().system<TouchGestures>());
  if (static_cast<int>(fingers.size()) != RequiredFingerCount || fingers.empty()) return;
  const engine::Vector2 d = TouchGestures::ScreenDelta(fingers);
  const engine::Vector2 s = fingers.front()->SwipeScreenDelta();
  const auto dt = static_cast<float>(engine().time().deltaTime());
  // The whole swipe must pass the threshold, while this frame's movement decides the direction.
  if (useHorizontalRotate && !swipeVertical && std::abs(s.x) > minSwipeThreshold &&
      std::abs(d.x) > std::abs(d.y)) {
    swipeHorizontal = true;
    // At rotateSpeed 10, 20 pixels in a 0.02 second frame give -4 degrees.
    transform().Rotate(Vector3::up(), -(rotateSpeed * d.x * dt));
  }
  if (useVerticalTranslate && !swipeHorizontal && std::abs(s.y) > minSwipeThreshold &&
      std::abs(d.x) < std::abs(d.y)) {
    swipeVertical = true;
    const engine::Camera* camera = TouchGestures::CameraOrMain(Camera.get(), engine());
    if (!camera) {
      platform::Log::Error(
          "Failed to find camera. Either tag your cameras MainCamera, or set one in this "
          "component.");
      return;
    }
    const Vector3 position = transform().position();
    Vector3 screen = camera->WorldToScreenPoint(position);
    screen.y += d.y;
    const Vector3 lifted = camera->ScreenToWorldPoint(screen);
    // The limits are offsets: a start height of 1 with (-0.5, 2) allows 0.5 to 3. The lower must
    // not exceed the upper, or std::clamp is undefined.
    const float height = std::clamp(lifted.y, posOffset + minMaxVerticalPosition.x,
                                    posOffset + minMaxVerticalPosition.y);
    transform().SetPosition({position.x, height, position.z});
  }
}
