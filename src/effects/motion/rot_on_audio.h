#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}

// Spins to the music: every `timeEdge` seconds it checks band `channelIndex` of the audio
// spectrum and, when its current level is above `channelEdge` (a beat), picks a new random spin
// (axis and rate, a point inside the unit sphere) that it keeps at `RotateSpeed` degrees a
// second per unit until the next beat. It stands still until the first beat.
class RotOnAudio : public engine::Component {
 public:
  float RotateSpeed = 0.0f;
  float timeEdge = 0.0f;
  float channelEdge = 0.0f;
  int channelIndex = 0;

  void ChangeRotationVector();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Transform* _tr = nullptr;
  engine::Vector3 rotDir;
  float bandA = 0.0f;
  float bandB = 0.0f;
  float timeDelta = 0.0f;
};
