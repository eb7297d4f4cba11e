/*
 * Settles on one size per element from its layout sources; the three getters differ in the value
 * read, and the preferred one also applies the minimum.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/takes_part.h"

namespace engine {
namespace {

template <class Read>
float LayoutProperty(const RectTransform& rect, Read read) {
  float value = 0.f;
  int bestPriority = INT_MIN;
  for (LayoutSource* source : rect.gameObject().GetComponents<LayoutSource>()) {
    if (!TakesPart(source)) continue;
    const int priority = source->layoutPriority();
    if (priority < bestPriority) continue;
    const float candidate = read(*source);
    // Skipped before the priority is recorded, so an unset value does not hide a lower source: a
    // LayoutElement with preferred -1 at priority 1 leaves an image's 64 at priority 0 in force.
    if (candidate < 0.f) continue;
    if (priority > bestPriority) {
      value = candidate;
      bestPriority = priority;
    } else {
      value = std::max(value, candidate);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, RectAxis axis) {
  return LayoutProperty(rect, [axis](const LayoutSource& s) { return s.minSize(axis); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, RectAxis axis) {
  const float preferred =
      LayoutProperty(rect, [axis](const LayoutSource& s) { return s.preferredSize(axis); });
  // A minimum of 120 with a preferred size of 80 gives 120.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, RectAxis axis) {
  return LayoutProperty(rect, [axis](const LayoutSource& s) { return s.flexibleSize(axis); });
}

}  // namespace engine
