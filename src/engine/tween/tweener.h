#pragma once

#include <functional>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"

namespace engine {

inline float Interpolate(float a, float b, float t) { return LerpUnclamped(a, b, t); }
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float t) {
  return Vector2::LerpUnclamped(a, b, t);
}
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) {
  return Vector3::LerpUnclamped(a, b, t);
}
inline Color Interpolate(const Color& a, const Color& b, float t) {
  return Color::LerpUnclamped(a, b, t);
}

// A tween of one value reached through a getter and a setter: from the value the getter gives
// when the tween begins to `end`. Eases that overshoot write values beyond the end.
template <class T>
class Tweener : public Tween {
 public:
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(end),
        duration_(duration > 0.f ? duration : 0.f) {}

  double duration() const override { return duration_; }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Begin() override { start_ = getter_(); }
  void Render(double position) override {
    const float t = duration_ > 0.f ? static_cast<float>(position / duration_) : 1.f;
    // The end is written exactly, whatever the curve's rounding.
    setter_(t >= 1.f ? end_ : Interpolate(start_, end_, Evaluate(ease(), Clamp01(t))));
  }
  void RewindValues() override { setter_(start_); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  float duration_;
};

}  // namespace engine
