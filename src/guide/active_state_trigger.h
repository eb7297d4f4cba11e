#pragma once

#include "engine/routines/routine.h"
#include "guide/base_trigger.h"

// Fires N_OnEnable at the end of the frame in which its object is enabled (after the other
// components' enable handling) and N_OnDisable at once when it is disabled.
class ActiveStateTrigger : public BaseTrigger {
 public:
  void Reset() override;

  bool triggerOnEnable = true;
  bool triggerOnDisable = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine FireAtEndOfFrame();
};
