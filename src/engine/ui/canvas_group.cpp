/*
 * Combines the enabled canvas groups from an object up through its ancestors: alphas of 0.5 and
 * 0.5 give 0.25.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) { alpha_ = Clamp01(value); }

CanvasGroupState CanvasGroup::Effective(const GameObject& object) {
  CanvasGroupState state;
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool lastGroup = false;
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      state.alpha *= group->alpha_;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      lastGroup = lastGroup || group->ignoreParentGroups;
    }
    // Tested after the inner loop, so every enabled group on this object still counts.
    if (lastGroup) break;
  }
  return state;
}

}  // namespace engine
