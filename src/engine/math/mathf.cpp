/*
 * Implements scalar stepping, wrapping and easing. The angle functions are layered:
 * MoveTowardsAngle takes a signed turn from DeltaAngle, which wraps through Repeat, and passes
 * larger turns to MoveTowards.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <cfloat>

namespace engine {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

bool Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * FLT_EPSILON);
  return std::fabs(b - a) < tolerance;
}

float Repeat(float t, float length) {
  // The negated comparison also rejects a NaN length.
  if (!(length > 0.0f) || !std::isfinite(t)) return 0.0f;
  // Rounding can land exactly on `length` for tiny negative t; keep the range half-open.
  const float wrapped = t - std::floor(t / length) * length;
  return wrapped >= length ? 0.0f : std::max(wrapped, 0.0f);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Returns target itself, so 350 towards 10 with step 30 gives 10, not 370.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return LerpUnclamped(from, to, t);
}

}  // namespace engine
