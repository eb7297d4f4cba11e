#pragma once

#include "engine/math/rect.h"
#include "engine/render/camera.h"

namespace engine {

// Where a background picture lands: `area` is the part of the viewport it covers and `uv` the
// part of the texture shown there, both as fractions (0..1, origin at the lower left).
struct BackgroundPlacement {
  Rect area{0.f, 0.f, 1.f, 1.f};
  Rect uv{0.f, 0.f, 1.f, 1.f};
};

// `textureAspect` and `viewportAspect` are width over height; non-positive aspects stretch.
BackgroundPlacement PlaceBackground(BackgroundFit fit, float textureAspect, float viewportAspect);

}  // namespace engine
