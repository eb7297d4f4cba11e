/*
 * Implements the 2D vector operations by handing length, angle, blending and movement to
 * math_detail helpers, while component-wise minimum, maximum and printing are done here. Lerp
 * limits t through Clamp01 before calling the same helper to which LerpUnclamped gives the raw t.
 */
#include "engine/math/vector2.h"

#include <algorithm>
#include <ostream>

#include "engine/math/math_diagnostics.h"
#include "engine/math/mathf.h"
#include "engine/math/vector_algorithms.h"

namespace engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      math_detail::ReportIndexOutOfRange("Vector2", index);
      // An out-of-range index must still yield a reference, so after the report a write through it
      // lands in y.
      return y;
  }
}

// The cast lets both overloads share one switch; the element is only read and copied out, so a
// const vector is not changed.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

float Vector2::Magnitude() const { return math_detail::Magnitude(*this); }
Vector2 Vector2::Normalized() const { return math_detail::Normalized(*this); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
  return math_detail::LerpUnclamped(a, b, Clamp01(t));
}
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return math_detail::LerpUnclamped(a, b, t);
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target,
                             float maxDistanceDelta) {
  return math_detail::MoveTowards(current, target, maxDistanceDelta);
}
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y)};
}
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  return math_detail::ClampMagnitude(v, maxLength);
}
float Vector2::Angle(const Vector2& from, const Vector2& to) {
  return math_detail::Angle(from, to);
}

bool operator==(const Vector2& a, const Vector2& b) {
  return math_detail::ApproximatelyEqual(a, b);
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
