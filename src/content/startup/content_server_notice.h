#pragma once

#include "engine/core/component.h"

// The notice on the home screen that this start could not reach the content server and the
// content stored on the device is shown instead. It hides its object when the server answered;
// the reason, with the server's address, is in the log.
class ContentServerNotice : public engine::Component {
 public:
  ContentServerNotice() : Component(false) {}

 protected:
  void Awake() override;
};
