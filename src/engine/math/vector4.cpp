/*
 * Implements the out-of-line part of the four-component vector. The geometric functions forward to
 * the templates in vector_algorithms.h, which work through Dot and the component-wise operators of
 * the type. Indexing, component-wise minimum and maximum, and printing are done here directly.
 */
#include "engine/math/vector4.h"

#include <algorithm>
#include <ostream>

#include "engine/math/math_diagnostics.h"
#include "engine/math/mathf.h"
#include "engine/math/vector_algorithms.h"

namespace engine {

// Returns a reference into the vector, so a write through it changes the component. A bad index is
// reported first and then lands on w, for writes as well as reads.
float& Vector4::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      math_detail::ReportIndexOutOfRange("Vector4", index);
      return w;
  }
}

// Reuses the switch above; that overload writes nothing itself and the value leaves as a copy, so
// the const object stays unchanged.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::Magnitude() const { return math_detail::Magnitude(*this); }
Vector4 Vector4::Normalized() const { return math_detail::Normalized(*this); }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
// Between x = 2 and x = 6, t = 1.5 is held to 1 and gives 6, where LerpUnclamped gives 8.
Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
  return math_detail::LerpUnclamped(a, b, Clamp01(t));
}
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return math_detail::LerpUnclamped(a, b, t);
}
// Lands exactly on target once the remaining distance fits in the step; a negative step moves away
// from it.
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target,
                             float maxDistanceDelta) {
  return math_detail::MoveTowards(current, target, maxDistanceDelta);
}
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}
Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
  return math_detail::ClampMagnitude(v, maxLength);
}
float Vector4::Angle(const Vector4& from, const Vector4& to) {
  return math_detail::Angle(from, to);
}

// Tests the length of the difference, so equality is not transitive: a may equal b and b equal c
// while a and c differ.
bool operator==(const Vector4& a, const Vector4& b) {
  return math_detail::ApproximatelyEqual(a, b);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
