#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class ARSession;

// Switches the AR camera's torch, for a torch button.
class CameraTorch : public engine::Component {
 public:
  CameraTorch() : Component(false) {}

  bool isOn = false;
  engine::Ref<ARSession> aRSession;

  void ToggleTorch();

 protected:
  void Awake() override;
};
