/*
 * Holds an on/off state whose setters and clicks go through Apply, which consults the group before
 * storing the value and notifying listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::Apply(bool value, bool notify) {
  ToggleGroup* group = group_.get();
  if (group && group->isActiveAndEnabled()) {
    if (value) {
      // Done before the comparison with isOn_, so switching on a toggle that is already on still
      // clears the others, and their listeners run while this one has its old state.
      group->SwitchOthersOff(*this, notify);
    } else if (isOn_ && !group->allowSwitchOff && !group->AnyOtherOn(*this)) {
      return;  // the group keeps one toggle on
    }
  }
  if (isOn_ == value) return;
  isOn_ = value;
  if (notify) Notify();
}

void Toggle::Notify() {
  onValueChanged.Raise(isOn_);
  onValueChangedCalls.Invoke();
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::SetGroup(Ref<ToggleGroup> group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  if (group) group->Register(*this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

}  // namespace engine
