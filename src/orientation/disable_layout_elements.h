#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"

namespace engine {
class AspectRatioFitter;
class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;
}  // namespace engine

// Lets the automatic layout of a subtree run only briefly: one second after start, and 0.1
// seconds after every redraw, the canvases are brought up to date and the layout components are
// switched off, so the computed layout stays fixed until the next orientation change.
class DisableLayoutElements : public engine::Component {
 public:
  DisableLayoutElements() : Component(false) {}

  // Waits `delay` seconds, updates every canvas, then disables the collected layout components
  // that still exist.
  engine::Routine DelayedDisable(float delay);
  // Enables the collected components (fitters, groups, elements, aspect fitters in that order);
  // with `disable`, freezes them again 0.1 seconds later.
  void RedrawLayouts(bool disable);
  void DisableLayouts();

  std::vector<engine::Ref<engine::ContentSizeFitter>> contentSizeFitters;
  std::vector<engine::Ref<engine::LayoutGroup>> layoutGroups;
  std::vector<engine::Ref<engine::LayoutElement>> layoutElements;
  std::vector<engine::Ref<engine::AspectRatioFitter>> aspectRatioFitters;

 protected:
  void Start() override;

 private:
  template <class Visit>
  void ForEachCollected(Visit&& visit);
};
