/*
 * Walks the active tree twice per axis: CalculateInput visits children before their parent so that
 * totals build upwards, and SetLayout visits the parent first so that children work from the
 * rectangle it gave them.
 */
#include "engine/ui/layout_pass.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/takes_part.h"

namespace engine {
namespace {

void CalculateInput(GameObject& object, RectAxis axis) {
  for (const auto& child : object.children())
    if (child->activeInHierarchy()) CalculateInput(*child, axis);
  for (LayoutSource* source : object.GetComponents<LayoutSource>())
    if (TakesPart(source)) source->CalculateLayoutInput(axis);
}

void SetLayout(GameObject& object, RectAxis axis) {
  const auto controllers = object.GetComponents<LayoutController>();
  // Self controllers go first because a group on the same object reads the object's own rectangle
  // to share it out, and would otherwise use the size from before the fitter ran.
  for (bool selfPass : {true, false}) {
    for (LayoutController* controller : controllers) {
      if (controller->controlsSelf() != selfPass) continue;
      if (TakesPart(controller)) controller->SetLayout(axis);
    }
  }
  // By index: controllers do not add or remove children, but stay safe if one does.
  for (std::size_t i = 0; i < object.children().size(); ++i) {
    GameObject& child = *object.children()[i];
    if (child.activeInHierarchy()) SetLayout(child, axis);
  }
}

}  // namespace

void RunLayout(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
    CalculateInput(root, axis);
    SetLayout(root, axis);
  }
}

}  // namespace engine
