#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class Image;
class LayoutElement;
class RectTransform;
}  // namespace engine

// Expands a module card from its collapsed height (width / initialRatio, the fixed part only) to
// the height of its whole content, moving the title down and fading the picture in; the next
// Expand collapses it again. Speed is in height units per second.
class ModuleAnimations : public engine::Component {
 public:
  ModuleAnimations() : Component(false) {}

  void CalculateFinalHeight();
  void Expand(float speed);
  engine::Routine ExpandAnimation(float speed);

  engine::Ref<engine::RectTransform> contentPanel;
  engine::Ref<engine::RectTransform> fixedPanel;
  engine::Ref<engine::RectTransform> datasetTitle;
  engine::Ref<engine::Image> datasetImage;
  float initialRatio = 2;
  bool isExpanding = false;
  engine::Ref<engine::LayoutElement> thisLE;
  bool isExpanded = false;
  bool isCalculated = false;
  float initialHeight = 0, finalHeight = 0;
  float initialPosition = 0, finalPosition = 0;
  float initialAlpha = 0, finalAlpha = 0;

 protected:
  void Start() override;

 private:
  void Apply(float height, float titleY, float alpha);
};
