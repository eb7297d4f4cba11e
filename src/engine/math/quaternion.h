#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

// Unit quaternion rotation, stored (x, y, z, w). Left-handed: a positive angle turns clockwise
// as seen from the tip of the axis looking back at the origin. +90 degrees about up takes
// forward to right, about right takes up to forward, about forward takes right to up.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Degrees; applies z (about forward) first, then x (about right), then y (about up).
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(const Vector3& degrees);
  // Euler angles in [0, 360) that Euler() turns back into this rotation.
  Vector3 EulerAngles() const;

  // A zero axis gives identity.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Angle in degrees [0, 360] and unit axis; identity gives 0 about right. Null outputs are
  // skipped.
  void ToAngleAxis(float* degrees, Vector3* axis) const;

  // Rotation that maps forward (z) to `forward` and keeps y as close to `up` as possible.
  // A zero forward is logged and gives identity; with an up parallel to forward (or zero) the
  // shortest turn from z to forward is used.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Shortest rotation taking the direction of `from` to that of `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static Quaternion Inverse(const Quaternion& q);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees of the rotation that takes a to b, [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);

  // A (nearly) zero quaternion normalises to identity.
  static Quaternion Normalize(const Quaternion& q);
  void Normalize() { *this = Normalize(*this); }
  Quaternion Normalized() const { return Normalize(*this); }

  // Interpolations take the short way round; t clamped to [0, 1] except for the unclamped forms.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past `to`.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);
};

// (a * b) rotates by b first, then by a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
// Equal when they describe the same rotation (q and -q included) to within about 0.1 degree.
bool operator==(const Quaternion& a, const Quaternion& b);

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace engine
