/*
 * Translate only collects movement in RemainingDelta, and AfterUpdate spends it on the transform.
 */
#include "effects/interaction/drag_translate_ar.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/gestures/touch_gestures.h"

using engine::Vector3;

void DragTranslateAR::Translate(engine::Vector2 screenDelta) {
  if (const auto moved = MovedWorldPoint(screenDelta))
    RemainingDelta = RemainingDelta + (*moved - transform().position());
}

void DragTranslateAR::AfterUpdate() {
  const float k = engine::TouchGestures::DampenFactor(
      Dampening, static_cast<float>(engine().time().deltaTime()));
  const Vector3 remainder =
      useDampening ? Vector3::LerpUnclamped(RemainingDelta, Vector3::zero(), k) : Vector3::zero();
  // With 10 units left and a factor of 0.25, the object moves 2.5 and 7.5 remain; without
  // dampening it moves all 10.
  transform().SetPosition(transform().position() + (RemainingDelta - remainder));
  RemainingDelta = remainder;
}
