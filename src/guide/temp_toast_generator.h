#pragma once

#include "engine/core/component.h"

// Spawns a temporary toast from the guide manager's template, beside the generator's own object.
class TempToastGenerator : public engine::Component {
 public:
  TempToastGenerator() : Component(false) {}

  // A blue toast "Custom TempToast" of priority 10 that shows at the end of this frame and
  // hides 3 seconds after its hide countdown is started.
  void SpawnTempToast();
};
