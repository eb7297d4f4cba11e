#pragma once

#include "engine/core/component.h"

// Diagnostic: builds a target for the shipped picture "bear.jpg" with a capsule on it, to check
// that the tracker and the shipped files work on a device.
class MakeImageTarget : public engine::Component {
 public:
  MakeImageTarget() : Component(false) {}

 protected:
  void Start() override;
};
