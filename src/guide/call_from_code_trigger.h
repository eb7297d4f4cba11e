#pragma once

#include "guide/base_trigger.h"

// Fires N_OnCalledFromCode_[i] when code or a control asks for index i.
class CallFromCodeTrigger : public BaseTrigger {
 public:
  void Reset() override;
  // Then the manager's authoring refresh, unless the object carries a temporary toast.
  void Validate() override;

  // Fires eventNames[i] for 0 <= i < numberOfTriggers; logs a warning for any other i.
  void OnCallFromCode(int i = 0);

  int numberOfTriggers = 1;
};
