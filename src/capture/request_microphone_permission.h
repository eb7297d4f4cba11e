#pragma once

#include "engine/core/component.h"

// A button's (or the scene's) way to ask for the microphone: it always asks, granted or not.
class RequestMicrophonePermission : public engine::Component {
 public:
  RequestMicrophonePermission() : Component(false) {}

  void RequestMicPermission();
};
