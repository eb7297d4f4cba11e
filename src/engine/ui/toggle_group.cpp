/*
 * Keeps the list of member toggles and does the switching that makes them exclusive. Toggles
 * register themselves through SetGroup, and Toggle::Apply asks the group to clear the others or
 * whether another is on. References that have become null are skipped when reading and removed on
 * registering and unregistering.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [&](const Ref<Toggle>& t) { return t && t.get() != &toggle && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_)
    if (t && t->isOn()) on.push_back(t.get());
  return on;
}

void ToggleGroup::SwitchOthersOff(Toggle& keep, bool notify) {
  const auto toggles = toggles_;  // listeners may regroup toggles
  for (const auto& t : toggles) {
    Toggle* other = t.get();
    if (!other || other == &keep || !other->isOn()) continue;
    // Written directly, because Apply would refuse to switch off the last one on while `keep` is
    // not on yet.
    other->isOn_ = false;
    if (notify) other->Notify();
  }
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  // Lifted for the loop, as Apply would otherwise keep the last toggle on.
  allowSwitchOff = true;
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
    if (t) t->SetIsOn(false);
  allowSwitchOff = allowed;
}

}  // namespace engine
