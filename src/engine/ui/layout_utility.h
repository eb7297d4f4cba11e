#pragma once

#include "engine/ui/rect_transform.h"

namespace engine {

// The sizes automatic layout reads from an element's active and enabled layout sources
// (0 when none has an opinion). The preferred size is never below the minimum.
struct LayoutUtility {
  static float GetMinSize(const RectTransform& rect, RectAxis axis);
  static float GetPreferredSize(const RectTransform& rect, RectAxis axis);
  static float GetFlexibleSize(const RectTransform& rect, RectAxis axis);
};

}  // namespace engine
