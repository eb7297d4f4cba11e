/*
 * Turns one StartDelayTriggers call into up to two countdowns, which pick their event by its
 * position in eventNames: 0 shows, 1 hides. Reset must keep that order.
 */
#include "guide/time_delay_trigger.h"

#include "guide/guide_element.h"
#include "guide/trigger_countdown.h"
#include "platform/log.h"

void TimeDelayTrigger::Reset() {
  eventNames = {EventName("_OnTimerToShow"), EventName("_OnTimerToHide")};
}

void TimeDelayTrigger::Validate() {
  // Fills eventNames first, because the hide event is read from index 1 below.
  Reset();
  GuideElement* element = GetComponent<GuideElement>();
  if (!element) {
    platform::Log::Error("Cannot add TimeDelayTrigger component if object is not GuideElement.");
    SetEnabled(false);
    return;
  }
  if (useDelayToHide) element->SetEventToHide(eventNames[1]);
}

void TimeDelayTrigger::OnEnable() {
  guideElementComponent = GetComponent<GuideElement>();
  if (!guideElementComponent) {
    platform::Log::Error("Cannot run TimeDelayTrigger component if object is not GuideElement.");
    SetEnabled(false);
  }
}

void TimeDelayTrigger::Start() {
  if (!useDelayToShow) delayToShow = 0;
  if (!useDelayToHide) delayToHide = 0;
}

void TimeDelayTrigger::StartDelayTriggers() {
  // With delays of 2 and 10 seconds, a second call at 5 seconds starts no new show countdown but
  // does add a hide countdown ending at about 15.
  if (useDelayToShow && !alreadyShowing) {
    StartCoroutine(TriggerCountdown(*this, delayToShow, 0, nullptr, {}));
    alreadyShowing = true;
  }
  if (useDelayToHide)
    StartCoroutine(
        TriggerCountdown(*this, delayToHide, 1, nullptr, [this] { alreadyShowing = false; }));
}
