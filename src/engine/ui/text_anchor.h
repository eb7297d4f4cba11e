#pragma once

namespace engine {

// Where content sits inside a rectangle: rows top to bottom, columns left to right.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0 for left, 0.5 for centre, 1 for right.
constexpr float HorizontalFraction(TextAnchor anchor) {
  return static_cast<int>(anchor) % 3 * 0.5f;
}
// 0 for upper, 0.5 for middle, 1 for lower: measured downwards from the top.
constexpr float VerticalFraction(TextAnchor anchor) { return static_cast<int>(anchor) / 3 * 0.5f; }

}  // namespace engine
