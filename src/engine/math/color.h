#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/math/vector4.h"

namespace engine {

struct Color32;

// Linear RGBA colour with float channels, normally in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}
  constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return {r, g, b, a}; }
  // Implicit: every byte colour has an exact float colour.
  Color(const Color32& c);

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

  // Perceived brightness (Rec. 601 weights); alpha is ignored.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

  static Color Lerp(const Color& from, const Color& to, float t);
  static Color LerpUnclamped(const Color& from, const Color& to, float t);

  // Hue, saturation and value in [0, 1] (hue wraps); the result is opaque.
  static Color HSVToRGB(float hue, float saturation, float value);
  // Null outputs are skipped. Grey has hue 0 and saturation 0.
  static void RGBToHSV(const Color& color, float* hue, float* saturation, float* value);

  constexpr Color& operator+=(const Color& o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  constexpr Color& operator-=(const Color& o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  constexpr Color& operator*=(const Color& o) {
    r *= o.r;
    g *= o.g;
    b *= o.b;
    a *= o.a;
    return *this;
  }
  constexpr Color& operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    a *= s;
    return *this;
  }
  constexpr Color& operator/=(float s) {
    r /= s;
    g /= s;
    b /= s;
    a /= s;
    return *this;
  }
};

constexpr Color operator+(Color x, const Color& y) { return x += y; }
constexpr Color operator-(Color x, const Color& y) { return x -= y; }
// Channel-wise product, as used for tinting.
constexpr Color operator*(Color x, const Color& y) { return x *= y; }
constexpr Color operator*(Color c, float s) { return c *= s; }
constexpr Color operator*(float s, Color c) { return c *= s; }
constexpr Color operator/(Color c, float s) { return c /= s; }
// Equal when the channels, taken as a 4-vector, are closer than kEpsilon.
bool operator==(const Color& x, const Color& y);

// 8-bit-per-channel colour, as stored in textures.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    std::uint8_t alpha = 255)
      : r(red), g(green), b(blue), a(alpha) {}
  // Channels are clamped to [0, 1] and rounded to the nearest byte.
  explicit Color32(const Color& c);

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Color32& c);

}  // namespace engine
