/*
 * Raises onClick for scripted and pointer clicks under the same interactable check; only a refused
 * scripted click is logged.
 */
#include "engine/ui/button.h"

#include "platform/log.h"

namespace engine {

void Button::Click() {
  if (!IsInteractable()) {
    platform::Log::Info("Button '" + name() + "' is not interactable; the click is ignored");
    return;
  }
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
