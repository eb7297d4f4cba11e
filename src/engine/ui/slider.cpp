/*
 * Keeps a slider's value within its limits and mirrors it in the fill rectangle. Every setter ends
 * in Apply, which constrains and stores the value, updates the fill and raises the event last, so
 * listeners see both up to date.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float Slider::Constrained(float value) const {
  // Limits given the wrong way round still bound the value.
  float v = Clamp(value, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Apply(float value, bool notify) {
  const float constrained = Constrained(value);
  const bool changed = constrained != value_;
  value_ = constrained;
  // A new limit moves the fill even when the value stays.
  UpdateFill();
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::UpdateFill() {
  RectTransform* fill = fillRect.get();
  if (!fill) return;
  const Vector2 anchorMax(normalizedValue(), 1.f);
  // Anchors are compared first because setting one asks for a layout pass even when nothing
  // changes.
  if (!(fill->anchorMin() == Vector2::zero())) fill->SetAnchorMin(Vector2::zero());
  if (!(fill->anchorMax() == anchorMax)) fill->SetAnchorMax(anchorMax);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

void Slider::SetMinValue(float value) {
  min_ = value;
  // Reapplies the current value: raising the minimum from 0 to 3 moves a value of 1 to 3 and
  // notifies.
  Apply(value_, true);
}

void Slider::SetMaxValue(float value) {
  max_ = value;
  Apply(value_, true);
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Apply(value_, true);
}

float Slider::normalizedValue() const { return InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float fraction) { SetValue(Lerp(min_, max_, fraction)); }

}  // namespace engine
