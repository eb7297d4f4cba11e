/*
 * Implements the 3D vector operations, passing length, angle and blending work to math_detail and
 * working out projection and turning here. RotateTowards treats direction and length separately:
 * it finds an angle and an axis, turns the unit direction with the file-local helpers, then scales
 * it by the adjusted length. Near-zero inputs take separate branches, because projection and
 * turning both need a direction.
 */
#include "engine/math/vector3.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/math_diagnostics.h"
#include "engine/math/mathf.h"
#include "engine/math/vector_algorithms.h"

namespace engine {
namespace {

// Rodrigues' formula; matches Quaternion::AngleAxis for a unit axis, without depending on it.
Vector3 RotateAboutUnitAxis(const Vector3& v, const Vector3& axis, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // The three terms together keep the part of v along axis and turn the rest. Turning forward
  // about up by 90 degrees leaves only the cross term, which is right.
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Any unit vector perpendicular to v (v unit length).
Vector3 AnyPerpendicular(const Vector3& v) {
  // right would give a near-zero cross product for v close to the x axis, so up replaces it there.
  const Vector3 helper = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
  return Vector3::Cross(v, helper).Normalized();
}

}  // namespace

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      math_detail::ReportIndexOutOfRange("Vector3", index);
      return z;
  }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

float Vector3::Magnitude() const { return math_detail::Magnitude(*this); }
Vector3 Vector3::Normalized() const { return math_detail::Normalized(*this); }

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
  return math_detail::LerpUnclamped(a, b, Clamp01(t));
}
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return math_detail::LerpUnclamped(a, b, t);
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
  return math_detail::MoveTowards(current, target, maxDistanceDelta);
}
Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  return math_detail::ClampMagnitude(v, maxLength);
}
float Vector3::Angle(const Vector3& from, const Vector3& to) {
  return math_detail::Angle(from, to);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float angle = Angle(from, to);
  // A zero dot product keeps the positive angle, which covers opposite vectors, whose cross
  // product is zero.
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqrLength = onNormal.SqrMagnitude();
  if (sqrLength < kEpsilon * kEpsilon) return zero();
  // Dividing by the squared length lets onNormal have other lengths than 1: (3, 4, 0) onto (2, 0,
  // 0) gives 6 / 4 = 1.5 and so (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float currentLength = current.Magnitude();
  const float targetLength = target.Magnitude();
  // Without two directions there is nothing to turn; only move the end point.
  if (currentLength <= kEpsilon || targetLength <= kEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 from = current / currentLength;
  const Vector3 to = target / targetLength;
  const float angle = std::acos(Clamp(Dot(from, to), -1.0f, 1.0f));
  Vector3 axis = Cross(from, to);
  // Parallel and opposite directions have no usable cross product, yet turning away, or through a
  // half turn, still needs an axis.
  axis = axis.SqrMagnitude() > kEpsilon * kEpsilon ? axis.Normalized() : AnyPerpendicular(from);
  // Turning away can go no further than pointing straight away from target.
  const float step = Clamp(maxRadiansDelta, angle - kPi, angle);
  // With an angle of 90 degrees, a request for -180 is held to -90, which already points straight
  // away from target.
  const Vector3 direction = RotateAboutUnitAxis(from, axis, step).Normalized();
  // The engine:: prefix is needed because the plain name would find this class's own vector
  // MoveTowards first.
  return direction * engine::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
}

bool operator==(const Vector3& a, const Vector3& b) {
  return math_detail::ApproximatelyEqual(a, b);
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
