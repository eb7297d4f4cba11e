/*
 * Describes the two gesture components to the type registry, tying string names to member pointers
 * so their fields and operations can be reached by name.
 */
#include "engine/gestures/gesture_types.h"

#include "engine/gestures/finger_translate.h"
#include "engine/gestures/touch_selectable.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"

namespace engine {

void RegisterGestureTypes(TypeRegistry& r) {
  r.Register<TouchSelectable>("TouchSelectable", "engine.TouchSelectable")
      .Field("isSelected", &TouchSelectable::isSelected)
      .Operation("Select", &TouchSelectable::Select)
      .Operation("Deselect", &TouchSelectable::Deselect);
  auto translate = r.Register<FingerTranslate>("FingerTranslate", "engine.FingerTranslate");
  // The builder is a named variable because FingerFilterFields takes a non-const reference.
  FingerFilterFields(translate).Field("Camera", &FingerTranslate::Camera);
}

}  // namespace engine
