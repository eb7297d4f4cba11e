#pragma once

#include "engine/gestures/finger_translate.h"
#include "engine/math/vector3.h"

// Drags its object across the view with the fingers, at its depth: each movement is added to
// what remains to be moved, and after every frame's updates the object moves by all of it, or
// with `useDampening` by the dampening factor's share of it, so that it glides after the finger
// and settles.
class DragTranslateAR : public engine::FingerTranslate {
 public:
  float Dampening = 10.0f;
  bool useDampening = false;
  engine::Vector3 RemainingDelta;

  void Translate(engine::Vector2 screenDelta) override;

 protected:
  void LateUpdate() override { AfterUpdate(); }
  virtual void AfterUpdate();
};
