/*
 * Collects the layout components below this one once at start, then switches them on for a redraw
 * and off again after a delay.
 */
#include "orientation/disable_layout_elements.h"

#include "engine/engine.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"

namespace {

// Wraps the raw pointers in Refs, which ForEachCollected tests before use so that destroyed
// components are skipped.
template <class T>
std::vector<engine::Ref<T>> Collect(const engine::Component& owner) {
  std::vector<engine::Ref<T>> found;
  for (T* component : owner.GetComponentsInChildren<T>()) found.emplace_back(component);
  return found;
}

}  // namespace

void DisableLayoutElements::Start() {
  contentSizeFitters = Collect<engine::ContentSizeFitter>(*this);
  layoutGroups = Collect<engine::LayoutGroup>(*this);
  layoutElements = Collect<engine::LayoutElement>(*this);
  aspectRatioFitters = Collect<engine::AspectRatioFitter>(*this);
  StartCoroutine(DelayedDisable(1));
}

template <class Visit>
void DisableLayoutElements::ForEachCollected(Visit&& visit) {
  for (auto& c : contentSizeFitters)
    if (c) visit(*c);
  for (auto& c : layoutGroups)
    if (c) visit(*c);
  for (auto& c : layoutElements)
    if (c) visit(*c);
  for (auto& c : aspectRatioFitters)
    if (c) visit(*c);
}

// The forced update has to come before the disabling: it lets the components apply their layout
// while they are still enabled.
engine::Routine DisableLayoutElements::DelayedDisable(float delay) {
  co_await engine::WaitForSeconds(delay);
  engine::Canvas::ForceUpdateCanvases();
  ForEachCollected([](engine::Component& c) { c.SetEnabled(false); });
}

// Without disable, the components stay enabled until a later call or an already waiting routine
// switches them off.
void DisableLayoutElements::RedrawLayouts(bool disable) {
  ForEachCollected([](engine::Component& c) { c.SetEnabled(true); });
  if (disable) StartCoroutine(DelayedDisable(0.1f));
}

void DisableLayoutElements::DisableLayouts() { StartCoroutine(DelayedDisable(0.1f)); }
