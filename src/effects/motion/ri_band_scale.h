#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {
class RectTransform;
}

// An interface bar whose width follows a frequency band: every frame its width is its width at
// start times band `bandPlay`'s level of the audio spectrum (the smoothed one with `isSmooth`);
// its height stays as it is.
class riBandScale : public engine::Component {
 public:
  int bandPlay = 0;
  bool isSmooth = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::RectTransform* rt = nullptr;
  engine::Vector2 startSizeDelta;
};
