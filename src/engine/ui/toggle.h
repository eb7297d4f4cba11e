#pragma once

#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/events/scene_event.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control; a click flips it while interactable. In a group, switching one toggle on
// switches the others off, and the last one on stays on unless the group allows switching off.
class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  Ref<ToggleGroup> group() const { return group_; }
  void SetGroup(Ref<ToggleGroup> group);

  // Raised with the new state on every change; then the scene-composed onValueChangedCalls.
  Event<bool> onValueChanged;
  SceneEvent onValueChangedCalls;

  void OnPointerClick(const PointerEventData& pointer) override;

 protected:
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Apply(bool value, bool notify);
  void Notify();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
