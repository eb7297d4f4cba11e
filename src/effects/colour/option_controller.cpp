/*
 * Links four toggles to the palette selection in both directions. Start switches on the toggle
 * whose object's name equals the selected palette's, and OnOptionChanged selects by the name
 * paired with a toggle that is on.
 */
#include "effects/colour/option_controller.h"

#include <string>
#include <utility>

#include "effects/colour/colour_manager.h"
#include "engine/core/game_object.h"
#include "platform/log.h"

using Mossgrove::Components::Colour::ColourManager;

void OptionController::Start() {
  ColourManager* manager = ColourManager::Instance();
  if (!manager) {
    platform::Log::Error("Please add one Colour Manager.");
    return;
  }
  const std::string selected = manager->SelectedPaletteName();
  for (const auto* toggle : {&Blue, &Red, &Green, &Yellow})
    if (*toggle && (*toggle)->gameObject().name() == selected) (*toggle)->SetIsOn(true);
}

void OptionController::OnOptionChanged() {
  ColourManager* manager = ColourManager::Instance();
  if (!manager) {
    platform::Log::Error("Please add one Colour Manager.");
    return;
  }
  const std::pair<const engine::Ref<engine::Toggle>*, const char*> options[] = {
      {&Blue, "Blue"}, {&Red, "Red"}, {&Green, "Green"}, {&Yellow, "Yellow"}};
  // Each toggle that is on selects its palette in turn, so with several on the last in this order
  // stays selected.
  for (const auto& [toggle, name] : options)
    if (*toggle && (*toggle)->isOn()) manager->SelectPalette(name);
}
