#pragma once

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/gestures/finger_filter.h"
#include "engine/math/vector2.h"

namespace engine {
class Camera;
struct Finger;
}  // namespace engine

// One finger turns its object about its up axis with a sideways swipe, or lifts it with an
// upward one (within `minMaxVerticalPosition` of its height at start). A swipe counts once the
// finger is more than `minSwipeThreshold` pixels from where it touched down; from the moment it
// counts as turning or as lifting it stays so until the finger is lifted.
class SwipeRotateLift : public engine::Component, public engine::FingerFilter {
 public:
  SwipeRotateLift() { RequiredFingerCount = 1; }

  engine::Ref<engine::Camera> Camera;
  bool useHorizontalRotate = true;
  bool useVerticalTranslate = true;
  float rotateSpeed = 1.0f;
  float translateSpeed = 1.0f;
  engine::Vector2 minMaxVerticalPosition{-5.0f, 5.0f};
  float minSwipeThreshold = 10.0f;

  void HandleSwipe();
  void FingerUp(const engine::Finger& finger);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { HandleSwipe(); }

 private:
  bool swipeHorizontal = false;
  bool swipeVertical = false;
  float posOffset = 0.0f;
  engine::Event<const engine::Finger&>::ListenerId fingerUpListener_ = 0;
};
