/*
 * Computes each easing curve directly from its formula, without clamping t. The InOut curves other
 * than the sine are built from two halves that meet at 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// The overshoot of the back curves (about 10%).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

}  // namespace

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) * 0.5f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
      const float u = 1.f - t;
      return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
    }
    case Ease::InBack:
      return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // This is InBack mirrored: at t = 0, u is -1 and the sum is 1 - 2.70158 + 1.70158 = 0.
      const float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const float s = 2.f * t;
      // Here s runs from 0 to 2; at s = 1 both halves give 0.5, so the curve has no jump.
      if (s < 1.f) return s * s * ((kBackInOut + 1.f) * s - kBackInOut) * 0.5f;
      const float u = s - 2.f;
      return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
    }
  }
  // Reached only by a value outside the enumeration, which then acts as Linear.
  return t;
}

}  // namespace engine
