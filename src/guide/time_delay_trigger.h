#pragma once

#include "engine/core/object.h"
#include "guide/base_trigger.h"

class GuideElement;

// On the object of a guide element: after StartDelayTriggers, fires N_OnTimerToShow after
// delayToShow and N_OnTimerToHide after delayToHide, both counted from that call.
class TimeDelayTrigger : public BaseTrigger {
 public:
  void Reset() override;
  // Then makes the element hide on this trigger's hide event (when useDelayToHide).
  void Validate() override;

  // Starts the show countdown unless one is pending, and the hide countdown; they run side by
  // side. Hide countdowns are not guarded and may overlap.
  void StartDelayTriggers();

  bool useDelayToShow = false;
  bool useDelayToHide = false;
  float delayToShow = 0;
  float delayToHide = 10;
  // A show countdown was started and its hide countdown has not fired yet.
  bool alreadyShowing = false;
  engine::Ref<GuideElement> guideElementComponent;

 protected:
  // Without a guide element on its object the trigger disables itself.
  void OnEnable() override;
  void Start() override;
};
