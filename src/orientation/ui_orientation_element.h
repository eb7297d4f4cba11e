#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class DisableLayoutElements;

// Re-anchors its direct children by quarter turns when the screen turns, then lets the layout
// freezer on its object (if any) lay the subtree out once more. Its children are authored for
// portrait, so it starts as Portrait whatever the screen shows.
class UIOrientationElement : public engine::Component {
 public:
  enum class UIOrientation { Portrait = 0, LandscapeLeft = 1, LandscapeRight = 2 };

  UIOrientationElement() : Component(false) {}

  void Portrait() { TurnTo(UIOrientation::Portrait); }
  void LandscapeLeft() { TurnTo(UIOrientation::LandscapeLeft); }
  void LandscapeRight() { TurnTo(UIOrientation::LandscapeRight); }

  std::vector<engine::Ref<engine::RectTransform>> uiElements;
  engine::Ref<DisableLayoutElements> disableLayoutElements;
  engine::Ref<engine::Canvas> canvas;
  UIOrientation uiOrientation = UIOrientation::Portrait;

 protected:
  void Start() override;

 private:
  void TurnTo(UIOrientation target);
};
