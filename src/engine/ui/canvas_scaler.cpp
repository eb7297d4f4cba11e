/*
 * Blends the screen-to-reference ratios in log space, since averaging logarithms gives their
 * weighted geometric mean.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  // Negated comparisons also catch NaN, and the logarithms below need positive ratios, so unusable
  // sizes give 1.
  if (!(referenceResolution.x > 0.f && referenceResolution.y > 0.f) ||
      !(screenSize.x > 0.f && screenSize.y > 0.f))
    return 1.f;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace engine
