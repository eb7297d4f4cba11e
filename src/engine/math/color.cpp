/*
 * Converts colours between float channels, bytes and hue/saturation/value, and supplies blending,
 * comparison and printing. Float to byte goes through ToByte, which clamps, so values outside [0,
 * 1] are lost there, whereas the float operations let them through.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"
#include "engine/math/vector_algorithms.h"

namespace engine {
namespace {

// Clamping comes first so the narrowing cast cannot wrap. Halves round up: 0.5 becomes 127.5 and
// then 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
  return from + (to - from) * t;
}

// Each sector holds one channel at v, one at p, and ramps the third. Hue 0.25 with full saturation
// and value gives h 1.5, sector 1, q 0.5, so {0.5, 1, 0}. Value is not clamped.
Color Color::HSVToRGB(float hue, float saturation, float value) {
  const float h = Repeat(hue, 1.0f) * 6.0f;  // sector 0..6 on the colour wheel
  const float s = Clamp01(saturation);
  const float v = value;
  const int sector = std::min(static_cast<int>(h), 5);
  const float fraction = h - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * fraction);
  const float t = v * (1.0f - s * (1.0f - fraction));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

void Color::RGBToHSV(const Color& color, float* hue, float* saturation, float* value) {
  const float maximum = std::max({color.r, color.g, color.b});
  const float minimum = std::min({color.r, color.g, color.b});
  const float range = maximum - minimum;
  float h = 0.0f;
  if (range > 0.0f) {
    if (maximum == color.r) {
      h = (color.g - color.b) / range;
    } else if (maximum == color.g) {
      h = 2.0f + (color.b - color.r) / range;
    } else {
      h = 4.0f + (color.r - color.g) / range;
    }
    // The red branch can go negative: (1, 0, 0.5) gives -0.5, which wraps to about 0.917.
    h = Repeat(h / 6.0f, 1.0f);
  }
  if (hue != nullptr) *hue = h;
  // Black has maximum 0, so the test avoids dividing by zero.
  if (saturation != nullptr) *saturation = maximum > 0.0f ? range / maximum : 0.0f;
  if (value != nullptr) *value = maximum;
}

bool operator==(const Color& x, const Color& y) {
  return math_detail::ApproximatelyEqual(static_cast<Vector4>(x), static_cast<Vector4>(y));
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& out, const Color32& c) {
  // Without the int conversion the stream would print the bytes as characters.
  return out << "RGBA32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a}
             << ')';
}

}  // namespace engine
