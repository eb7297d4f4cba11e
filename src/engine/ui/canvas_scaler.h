#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Chooses the scale factor of the canvas on the same object. With ScaleWithScreenSize the
// interface is laid out for `referenceResolution` and scaled to the screen: the factor blends the
// width ratio (matchWidthOrHeight 0) and the height ratio (1) geometrically, so 0.5 on a screen
// twice as wide and equally tall gives sqrt(2). Canvases pick up changes at the next update.
class CanvasScaler : public Component {
 public:
  CanvasScaler() : Component(false) {}

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // Used with ConstantPixelSize.
  float scaleFactor = 1.f;
  Vector2 referenceResolution{800.f, 600.f};
  float matchWidthOrHeight = 0.f;

  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
