#pragma once

#include "engine/routines/routine.h"
#include "guide/base_trigger.h"

// Fires N_OnHelperTimerToShow when a countdown of countdownTimer seconds runs out: from the
// start, and again each time TriggerOn is called while no countdown runs.
class HelperTimedTrigger : public BaseTrigger {
 public:
  void Reset() override;

  void StartDelayTriggers();
  // Starts a countdown unless one is running; a running countdown is not restarted.
  void TriggerOn();
  // Stops a running countdown without firing.
  void TriggerOff();
  // A countdown is running. One stopped with its object (disabled or destroyed) is not.
  bool isRunning() const { return countdown.IsRunning(); }

  bool useDelayToShow = false;
  float countdownTimer = 0;
  float currentDelay = 0;

 protected:
  void Start() override;

 private:
  engine::RoutineHandle countdown;
};
