#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace engine {
class Transform;
}

// A slow random wobble: the object turns at `speedRotate` degrees a second towards a random
// orientation within `maxAngle` degrees of the identity on each axis, and picks the next one as
// soon as it gets there. Rotations are the object's own (relative to its parent, so content on a
// page wobbles with the page).
class WiggleRotation : public engine::Component {
 public:
  float maxAngle = 0.0f;
  float speedRotate = 0.0f;
  bool startRandom = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void PickTarget();

  bool isEnded = true;
  engine::Transform* _tr = nullptr;
  engine::Quaternion _endRot;
};
