/*
 * Turns an object towards a random target, then picks another on arrival. Awake must store the
 * transform before OnEnable uses it.
 */
#include "effects/motion/wiggle_rotation.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/math/random.h"

using engine::Quaternion;
using engine::Random;

void WiggleRotation::Awake() { _tr = &transform(); }

void WiggleRotation::OnEnable() {
  if (startRandom)
    _tr->SetLocalRotation(Quaternion::Euler(static_cast<float>(Random::Range(0, 360)),
                                            static_cast<float>(Random::Range(0, 360)),
                                            static_cast<float>(Random::Range(0, 360))));
  PickTarget();
}

void WiggleRotation::PickTarget() {
  _endRot =
      Quaternion::Euler(Random::Range(-maxAngle, maxAngle), Random::Range(-maxAngle, maxAngle),
                        Random::Range(-maxAngle, maxAngle));
  // Clearing the flag lets Update turn again.
  isEnded = false;
}

void WiggleRotation::Update() {
  if (isEnded) return;
  const auto step = speedRotate * static_cast<float>(engine().time().deltaTime());
  // RotateTowards does not overshoot, so the last step lands on the target and the comparison
  // below can succeed.
  _tr->SetLocalRotation(Quaternion::RotateTowards(_tr->localRotation(), _endRot, step));
  if (_tr->localRotation() == _endRot) {
    isEnded = true;
    PickTarget();
  }
}
