/*
 * Pushes a button's click when the component is enabled and removes it on disable, remembering the
 * event's address in between to recognise its own entry.
 */
#include "navigation/back_button_registration.h"

#include "engine/ui/button.h"
#include "navigation/back_behaviour.h"
#include "platform/log.h"

void BackButtonRegistration::OnEnable() {
  if (!BackBehaviour::instance || !backButton) {
    platform::Log::Warning("BackButtonRegistration on " + name() +
                           " needs a back handler and a button");
    return;
  }
  BackBehaviour::instance->RegisterBackBehaviour(backButton);
  // Stays null when registration was skipped, so OnDisable then removes nothing.
  registered_ = &backButton->onClick;
}

void BackButtonRegistration::OnDisable() {
  BackBehaviour* handler = BackBehaviour::instance;
  if (registered_ && handler && !handler->backStack.empty() &&
      handler->backStack.back().event == registered_)
    handler->RemoveLastFromBackStack();
  registered_ = nullptr;
}
