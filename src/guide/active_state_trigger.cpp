#include "guide/active_state_trigger.h"

#include "guide/guide_manager.h"

void ActiveStateTrigger::Reset() { eventNames = {EventName("_OnEnable"), EventName("_OnDisable")}; }

void ActiveStateTrigger::OnEnable() {
  if (triggerOnEnable) StartCoroutine(FireAtEndOfFrame());
}

void ActiveStateTrigger::OnDisable() {
  if (triggerOnDisable && GuideManager::Instance()) FireEvent(1);
}

engine::Routine ActiveStateTrigger::FireAtEndOfFrame() {
  co_await engine::EndOfFrame();
  // Destruction is carried out after the end-of-frame step; an object on its way out stays quiet.
  if (!IsDestroying()) FireEvent(0);
}
