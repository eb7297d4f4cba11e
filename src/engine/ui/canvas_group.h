#pragma once

#include "engine/core/component.h"

namespace engine {

// What the canvas groups at and above an object allow, combined.
struct CanvasGroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Fades and gates a whole interface subtree. Enabled groups combine up the hierarchy: alphas
// multiply, the flags must all be set. A group with ignoreParentGroups ends the climb: groups
// above it have no say over its subtree.
class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(false) {}

  float alpha() const { return alpha_; }
  // Clamped to [0, 1].
  void SetAlpha(float value);
  bool interactable = true;
  // When cleared, pointer hits pass through the subtree to whatever lies under it.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined state of the groups on `object` and its ancestors.
  static CanvasGroupState Effective(const GameObject& object);

 private:
  float alpha_ = 1.f;
};

}  // namespace engine
