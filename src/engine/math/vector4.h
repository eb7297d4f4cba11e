/*
 * Defines a four-float value type whose arithmetic is built in layers. The compound operators do
 * the work per component, and the binary ones apply them to a copy of their vector operand. Dot
 * supplies the squared length, and together with the operators it is what the shared templates
 * behind Magnitude, Angle and the interpolation functions call. Changing Dot therefore changes
 * lengths, angles and equality as well.
 */
#pragma once

#include <iosfwd>

#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  // Accepts two, three or four values. It is not explicit, which lets functions return a plain
  // braced list.
  constexpr Vector4(float xValue, float yValue, float zValue = 0.0f, float wValue = 0.0f)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}
  // w = 1 makes a point for matrix products, w = 0 a direction.
  constexpr explicit Vector4(const Vector3& v, float wValue = 0.0f)
      : x(v.x), y(v.y), z(v.z), w(wValue) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6). The conversion is explicit
  // because a component is lost.
  constexpr explicit operator Vector3() const { return {x, y, z}; }

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // Index 0..3 is x, y, z, w; any other index is logged and reads w.
  float& operator[](int index);
  float operator[](int index) const;

  float Magnitude() const;
  // Skips the square root, which is enough for comparing lengths: (1, 2, 2, 4) gives 25, while
  // Magnitude gives 5.
  float SqrMagnitude() const { return Dot(*this, *this); }
  Vector4 Normalized() const;
  // A vector no longer than kEpsilon becomes zero, so callers cannot rely on length 1 afterwards.
  void Normalize() { *this = Normalized(); }

  // Includes w, so two points with w = 1 add 1 to the sum of the other products.
  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b);
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static Vector4 Min(const Vector4& a, const Vector4& b);
  static Vector4 Max(const Vector4& a, const Vector4& b);
  static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
  static float Angle(const Vector4& from, const Vector4& to);

  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  // Expects a non-zero s, as the division itself has no check; Normalized tests the length before
  // it divides.
  constexpr Vector4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
};

// Taking a by value gives the copy that += changes, so the caller's operand is untouched.
constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
constexpr Vector4 operator-(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return v *= s; }
constexpr Vector4 operator*(float s, Vector4 v) { return v *= s; }
constexpr Vector4 operator/(Vector4 v, float s) { return v /= s; }
// Equal when closer than kEpsilon, so results of float arithmetic compare as expected.
bool operator==(const Vector4& a, const Vector4& b);

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace engine
