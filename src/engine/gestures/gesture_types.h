#pragma once

#include "engine/gestures/finger_filter.h"
#include "engine/gestures/touch_selectable.h"
#include "engine/reflection/type_builder.h"

namespace engine {

class TypeRegistry;

// The gesture layer's components: the selectable and the finger translate.
void RegisterGestureTypes(TypeRegistry& registry);

// The four finger-filter settings, under their own names, on a component that carries them.
template <class T>
TypeBuilder<T>& FingerFilterFields(TypeBuilder<T>& type) {
  return type.Field("IgnoreStartedOverGui", &FingerFilter::IgnoreStartedOverGui)
      .Field("IgnoreIsOverGui", &FingerFilter::IgnoreIsOverGui)
      .Field("RequiredFingerCount", &FingerFilter::RequiredFingerCount)
      .Field("RequiredSelectable", &FingerFilter::RequiredSelectable);
}

}  // namespace engine
