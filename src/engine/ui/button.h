#pragma once

#include "engine/events/scene_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

// A pressable control: a click raises onClick while the button is interactable. A button that is
// not interactable still catches the click, so nothing under it receives it.
class Button : public Selectable, public PointerClickHandler {
 public:
  SceneEvent onClick;

  // A scripted click: raises onClick when interactable, otherwise logs that it was ignored.
  void Click();

  void OnPointerClick(const PointerEventData& pointer) override;
};

}  // namespace engine
