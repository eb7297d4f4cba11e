#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

// A side panel that slides in from the left edge and out again, fading as it goes. It is
// interactable from the first moment of an unfold and lets touches through from the first
// moment of a fold.
class SlidePanel : public engine::Component {
 public:
  SlidePanel() : Component(false) {}

  void ToggleSlide();
  void Fold(float speed);
  void Unfold(float speed);
  // Puts the panel just outside the left edge at its current width (after the screen turned).
  void OrientationReset();
  void SlidingComplete() { isSliding = false; }

  bool startFolded = true;
  float slideSpeed = 0.5f;
  engine::Ref<engine::RectTransform> rect;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool isSliding = false;
  bool folded = false;

 protected:
  void Start() override;

 private:
  void Slide(float x, float alpha, float speed);
};
