/*
 * Picks a gesture's fingers: the selection gate first, then the interface checks, then the count.
 */
#include "engine/gestures/finger_filter.h"

#include "engine/gestures/touch_gestures.h"
#include "engine/gestures/touch_selectable.h"

namespace engine {

std::vector<const Finger*> FingerFilter::GetFingers(const TouchGestures& gestures) const {
  std::vector<const Finger*> taken;
  // A destroyed selectable reads as null, so it restricts nothing.
  if (RequiredSelectable && !RequiredSelectable->isSelected) return taken;
  for (const Finger& finger : gestures.fingers()) {
    if (IgnoreStartedOverGui && finger.startedOverGui) continue;
    if (IgnoreIsOverGui && finger.isOverGui) continue;
    taken.push_back(&finger);
  }
  // Counts only the survivors: with 2 required, three touches pass if one was dropped above.
  if (RequiredFingerCount > 0 && static_cast<int>(taken.size()) != RequiredFingerCount)
    taken.clear();
  return taken;
}

}  // namespace engine
