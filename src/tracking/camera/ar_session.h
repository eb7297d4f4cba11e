#pragma once

#include "engine/core/component.h"

// The AR scene's camera session: opens the run's camera while the scene is shown and closes it
// when the scene goes, and switches the camera's torch.
class ARSession : public engine::Component {
 public:
  ARSession() : Component(false) {}

  // False when the run has no camera or the camera has no torch.
  bool SetTorch(bool on);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
