/*
 * Tests points and other rectangles against a rectangle's edges, one axis at a time, and prints
 * its corner and size.
 */
#include "engine/math/rect.h"

#include <ostream>

namespace engine {

bool Rect::Contains(const Vector2& point) const {
  return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

// Spans 0 to 2 and 2 to 4 fail here, because 2 < 2 is false.
bool Rect::Overlaps(const Rect& other) const {
  return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
         other.yMin() < yMax();
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(x:" << rect.x << ", y:" << rect.y << ", width:" << rect.width
             << ", height:" << rect.height << ')';
}

}  // namespace engine
