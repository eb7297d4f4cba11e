#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips what the interface elements below it draw to its own rectangle (axis-aligned in its
// canvas); nested masks clip to their overlap.
class RectMask2D : public Component {
 public:
  RectMask2D() : Component(false) {}
};

}  // namespace engine
