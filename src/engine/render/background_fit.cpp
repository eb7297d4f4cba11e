#include "engine/render/background_fit.h"

namespace engine {
namespace {

// A centred span of `fraction` of the unit range.
Rect CentredColumns(float fraction) { return {(1.f - fraction) * 0.5f, 0.f, fraction, 1.f}; }
Rect CentredRows(float fraction) { return {0.f, (1.f - fraction) * 0.5f, 1.f, fraction}; }

}  // namespace

BackgroundPlacement PlaceBackground(BackgroundFit fit, float textureAspect, float viewportAspect) {
  BackgroundPlacement placement;
  if (fit == BackgroundFit::Stretch || !(textureAspect > 0.f) || !(viewportAspect > 0.f))
    return placement;
  const bool textureWider = textureAspect > viewportAspect;
  if (fit == BackgroundFit::Fill) {
    // The texture covers the viewport; what overflows on the longer side is cut off.
    placement.uv = textureWider ? CentredColumns(viewportAspect / textureAspect)
                                : CentredRows(textureAspect / viewportAspect);
  } else {
    placement.area = textureWider ? CentredRows(viewportAspect / textureAspect)
                                  : CentredColumns(textureAspect / viewportAspect);
  }
  return placement;
}

}  // namespace engine
