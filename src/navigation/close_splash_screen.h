#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/routines/routine.h"

namespace engine {
class Image;
}

// A splash picture shown for `duration` seconds whose last `fadeOutDuration` seconds fade it
// away. An intro splash shows only on the way in (at most one entry on the back stack), any other
// splash only when coming back (more than one); a splash that does not show goes at once.
class CloseSplashScreen : public engine::Component {
 public:
  CloseSplashScreen() : Component(false) {}

  engine::Routine FadeImage(float duration, float fadeOutDuration);

  bool isIntroScreen = true;
  float duration = 2;
  float fadeOutDuration = 0.5f;
  engine::Ref<engine::Image> thisImage;
  engine::Color imageColor;

 protected:
  void Start() override;

 private:
  void SetOpacity(float alpha);
};
