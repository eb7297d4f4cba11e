#pragma once

#include <iosfwd>

#include "engine/math/vector2.h"

namespace engine {

// Axis-aligned 2D rectangle from its minimum corner (x, y) and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static constexpr Rect MinMaxRect(float xMinimum, float yMinimum, float xMaximum, float yMaximum) {
    return {xMinimum, yMinimum, xMaximum - xMinimum, yMaximum - yMinimum};
  }

  constexpr float xMin() const { return x; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMin() const { return y; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }

  // Half-open: the minimum edges are inside, the maximum edges outside, so tiled rects never
  // both contain a shared edge.
  bool Contains(const Vector2& point) const;
  // True when the interiors overlap; rects that only touch do not.
  bool Overlaps(const Rect& other) const;

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace engine
