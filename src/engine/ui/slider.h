#pragma once

#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

// A value between minValue and maxValue. Every change of the value, including one caused by
// moving a limit, raises onValueChanged with the new value.
class Slider : public Selectable {
 public:
  float minValue() const { return min_; }
  void SetMinValue(float value);
  float maxValue() const { return max_; }
  void SetMaxValue(float value);
  // Values are rounded to whole numbers.
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);

  float value() const { return value_; }
  // Clamped to the limits (and rounded with wholeNumbers).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range; 0 when the range is empty.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  Event<float> onValueChanged;

  // The rectangle that shows the value: it spans its parent from the left to the value's
  // fraction of the width.
  Ref<RectTransform> fillRect;

 protected:
  void OnEnable() override { UpdateFill(); }

 private:
  void UpdateFill();
  float Constrained(float value) const;
  void Apply(float value, bool notify);

  float min_ = 0.f;
  float max_ = 1.f;
  bool wholeNumbers_ = false;
  float value_ = 0.f;
};

}  // namespace engine
