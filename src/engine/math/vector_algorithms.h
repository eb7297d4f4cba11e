#pragma once

#include <cmath>

#include "engine/math/mathf.h"

// Algorithms that read the same for every vector size. Each vector type supplies Dot and the
// component-wise operators; its static members forward here so the logic exists once.
namespace engine::math_detail {

template <class V>
float SqrMagnitude(const V& v) {
  return V::Dot(v, v);
}

template <class V>
float Magnitude(const V& v) {
  return std::sqrt(SqrMagnitude(v));
}

// Zero for vectors too short to carry a direction.
template <class V>
V Normalized(const V& v) {
  const float length = Magnitude(v);
  return length > kEpsilon ? v / length : V{};
}

template <class V>
bool ApproximatelyEqual(const V& a, const V& b) {
  return SqrMagnitude(a - b) < kEpsilon * kEpsilon;
}

template <class V>
V LerpUnclamped(const V& a, const V& b, float t) {
  return a + (b - a) * t;
}

template <class V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
  const V delta = target - current;
  const float distance = Magnitude(delta);
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta * (maxDistanceDelta / distance);
}

template <class V>
V ClampMagnitude(const V& v, float maxLength) {
  const float sqrLength = SqrMagnitude(v);
  if (sqrLength <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqrLength));
}

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
template <class V>
float Angle(const V& from, const V& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

}  // namespace engine::math_detail
