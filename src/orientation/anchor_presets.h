#pragma once

#include <string>

#include "engine/math/vector2.h"
#include "platform/result.h"

namespace engine {
class RectTransform;
}

namespace Tolt {

// The sixteen standard ways an interface rectangle is anchored in its parent.
enum class AnchorPreset {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
  VertStretchLeft,
  VertStretchRight,
  VertStretchCenter,
  HorStretchTop,
  HorStretchCenter,
  HorStretchBottom,
  StretchAll,
};

// Turns the placement of an interface rectangle by a quarter turn, so an element laid out for
// portrait sits in the matching place in landscape and back. Anchors of a standard preset move
// to the turned preset; the anchored position (point anchors) or the edge offsets (stretched
// anchors) turn with them. Anchors of no preset (StretchAll, custom ones) stay; only their
// offsets turn. A turn one way followed by a turn the other restores the rectangle.
class AnchorPresets {
 public:
  static constexpr float upper = 1, middle = 0.5f, lower = 0;
  static constexpr float right = 1, center = 0.5f, left = 0;

  // The anchors of a preset; a value outside the enumeration fails with "Didn't account for N".
  static platform::Result<engine::Vector2> AnchorMinPreset(AnchorPreset anchorPreset);
  static platform::Result<engine::Vector2> AnchorMaxPreset(AnchorPreset anchorPreset);

  static void RotateRectTransformCW(engine::RectTransform& rectTransform);
  static void RotateRectTransformCCW(engine::RectTransform& rectTransform);

  static engine::Vector2 PosCW(engine::Vector2 pos) { return {pos.y, -pos.x}; }
  static engine::Vector2 PosCCW(engine::Vector2 pos) { return {-pos.y, pos.x}; }
  static void StretchedCW(engine::RectTransform& rectTransform);
  static void StretchedCCW(engine::RectTransform& rectTransform);
};

}  // namespace Tolt
