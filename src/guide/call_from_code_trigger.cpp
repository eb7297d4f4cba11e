/*
 * Offers numbered guide events that other code fires by index.
 */
#include "guide/call_from_code_trigger.h"

#include "guide/guide_element.h"
#include "guide/guide_manager.h"
#include "platform/log.h"

void CallFromCodeTrigger::Reset() {
  eventNames.clear();
  // Two triggers on "Door" give Door_OnCalledFromCode_[0] and Door_OnCalledFromCode_[1].
  for (int i = 0; i < numberOfTriggers; ++i)
    eventNames.push_back(EventName("_OnCalledFromCode_[" + std::to_string(i) + "]"));
}

void CallFromCodeTrigger::Validate() {
  Reset();
  GuideManager* manager = GuideManager::Instance();
  const GuideElement* element = GetComponent<GuideElement>();
  if (manager && !(element && element->IsTemporaryToast())) manager->Reset();
}

void CallFromCodeTrigger::OnCallFromCode(int i) {
  // Checks the count, not the list: after changing numberOfTriggers, Reset must rebuild
  // eventNames.
  if (i < 0 || i >= numberOfTriggers) {
    platform::Log::Warning("Trigger number " + std::to_string(i) + " does not exist.");
    return;
  }
  FireEvent(i);
}
