#pragma once

#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

// A spinning loading icon: a full turn every `rotationSeconds`, an interface element about the
// reverse of its own forward direction (clockwise on screen), any other object about its own z.
class RotateLoadingIcon : public engine::Component {
 public:
  float rotationSeconds = 5.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::RectTransform* rectTransform = nullptr;
};
