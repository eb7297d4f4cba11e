#pragma once

#include "engine/core/component.h"

class ARSession;

// The control that switches between the phone's cameras (bound to a button): FlipCamera asks the
// scene's AR session for the other camera. On the desktop that is the next camera source the
// run was given; the log says so when there is none.
class CameraSwitch : public engine::Component {
 public:
  CameraSwitch() : Component(false) {}

  void FlipCamera();

 protected:
  void Awake() override;

 private:
  engine::Ref<ARSession> aRSession;
};
