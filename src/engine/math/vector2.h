/*
 * Defines a 2D float vector that defaults to the origin, with arithmetic that works in constant
 * expressions and length, angle and blending functions defined out of line. The binary operators
 * build on the compound assignments, so a change to += also changes +. Equality is tolerant, so
 * two vectors that compare equal may still differ in their stored components.
 */
#pragma once

#include <iosfwd>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  // Index 0 is x, 1 is y; any other index is logged and reads y.
  float& operator[](int index);
  float operator[](int index) const;

  float Magnitude() const;
  // Avoids the square root, so it suits length tests against a squared limit: (3, 4) gives 25, to
  // be compared with limit * limit.
  float SqrMagnitude() const { return Dot(*this, *this); }
  Vector2 Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b);
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
  }
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  static float Angle(const Vector2& from, const Vector2& to);

  constexpr Vector2& operator+=(const Vector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(const Vector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Each component is divided by s directly, so s must be non-zero for a finite result.
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
};

// a is the function's own copy, so += can build the result in it without touching the caller's
// vector.
constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return v *= s; }
constexpr Vector2 operator*(float s, Vector2 v) { return v *= s; }
constexpr Vector2 operator/(Vector2 v, float s) { return v /= s; }
// Equal when closer than kEpsilon, so results of float arithmetic compare as expected.
bool operator==(const Vector2& a, const Vector2& b);

std::ostream& operator<<(std::ostream& out, const Vector2& v);

}  // namespace engine
