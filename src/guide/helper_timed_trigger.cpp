/*
 * Runs its delay as a TriggerCountdown routine and keeps the handle, through which TriggerOn and
 * TriggerOff see whether it still runs.
 */
#include "guide/helper_timed_trigger.h"

#include "guide/trigger_countdown.h"

void HelperTimedTrigger::Reset() { eventNames = {EventName("_OnHelperTimerToShow")}; }

void HelperTimedTrigger::Start() {
  if (!useDelayToShow) countdownTimer = 0;
  StartDelayTriggers();
}

// Replaces the handle, which is why TriggerOn checks isRunning() first.
void HelperTimedTrigger::StartDelayTriggers() {
  if (useDelayToShow)
    countdown = StartCoroutine(TriggerCountdown(*this, countdownTimer, 0, &currentDelay, {}));
}

void HelperTimedTrigger::TriggerOn() {
  if (!isRunning()) StartDelayTriggers();
}

void HelperTimedTrigger::TriggerOff() {
  if (isRunning()) StopCoroutine(countdown);
}
