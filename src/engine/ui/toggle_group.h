#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {

class Toggle;

// Makes its toggles exclusive: at most one is on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  ToggleGroup() : Component(false) {}

  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Switches every toggle of the group off, notifying each that changes.
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void SwitchOthersOff(Toggle& keep, bool notify);
  bool AnyOtherOn(const Toggle& toggle) const;

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
