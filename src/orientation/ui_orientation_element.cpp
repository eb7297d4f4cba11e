#include "orientation/ui_orientation_element.h"

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "orientation/anchor_presets.h"
#include "orientation/disable_layout_elements.h"

namespace {

using O = UIOrientationElement::UIOrientation;

// Counter-clockwise quarter turns from one layout to another; negative counts turn clockwise.
int QuarterTurnsCCW(O from, O to) {
  if (from == to) return 0;
  if (from == O::Portrait) return to == O::LandscapeLeft ? 1 : -1;
  if (to == O::Portrait) return from == O::LandscapeLeft ? -1 : 1;
  return 2;  // one landscape to the other
}

}  // namespace

void UIOrientationElement::Start() {
  canvas = GetComponentInParent<engine::Canvas>();
  uiElements.clear();
  for (const auto& child : gameObject().children())
    if (auto* rect = child->GetComponent<engine::RectTransform>()) uiElements.emplace_back(rect);
  // Scenes are laid out for portrait: a scene that starts on a turned screen is turned by the
  // listener's first events like any later turn.
  uiOrientation = O::Portrait;
  disableLayoutElements = GetComponent<DisableLayoutElements>();
}

void UIOrientationElement::TurnTo(UIOrientation target) {
  const int turns = QuarterTurnsCCW(uiOrientation, target);
  for (auto& element : uiElements) {
    if (!element) continue;
    if (turns < 0) {
      Tolt::AnchorPresets::RotateRectTransformCW(*element);
    } else {
      for (int i = 0; i < turns; ++i) Tolt::AnchorPresets::RotateRectTransformCCW(*element);
    }
  }
  uiOrientation = target;
  if (DisableLayoutElements* freezer = disableLayoutElements.get()) freezer->RedrawLayouts(true);
}
