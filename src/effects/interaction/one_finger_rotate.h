#pragma once

#include "engine/core/component.h"
#include "engine/gestures/finger_filter.h"

// Turns its object about its own up axis as the fingers move across the screen: by
// -(pixels moved sideways x speed x pi / 180) degrees, so 100 pixels turn it by about 1.75
// degrees at speed 1.
class OneFingerRotate : public engine::Component, public engine::FingerFilter {
 public:
  float speed = 1.0f;

 protected:
  void Start() override;
  void Update() override;
};
