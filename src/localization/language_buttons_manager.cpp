/*
 * Moves a single marker between the buttons as the language changes. Start collects the child
 * buttons, subscribes SelectButton to the manager's endLanguageUpdateEvent and then calls it once
 * directly, so that the marker is placed without waiting for the next event. Each run reads
 * languageIndex afresh.
 */
#include "localization/language_buttons_manager.h"

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "localization/localization_manager.h"
#include "localization/no_manager_message.h"
#include "platform/log.h"

void LanguageButtonsManager::Start() {
  for (engine::Button* button : GetComponentsInChildren<engine::Button>())
    languageButtons.emplace_back(button);
  LocalizationManager* manager = LocalizationManager::instance;
  if (!manager) {
    platform::Log::Error(kNoLocalizationManager);
    return;
  }
  manager->endLanguageUpdateEvent.AddListener(this, &LanguageButtonsManager::SelectButton);
  // Set only after subscribing, so OnDestroy removes just a listener that was added, and
  // SelectButton logs an error if Start found no manager.
  subscribedTo_ = manager;
  SelectButton();
}

void LanguageButtonsManager::OnDestroy() {
  if (LocalizationManager* manager = subscribedTo_.get())
    manager->endLanguageUpdateEvent.RemoveListener(this, &LanguageButtonsManager::SelectButton);
}

void LanguageButtonsManager::SelectButton() {
  const LocalizationManager* manager = subscribedTo_.get();
  if (!manager) {
    platform::Log::Error(kNoLocalizationManager);
    return;
  }
  engine::RectTransform* marker = selectionMarker.get();
  if (!marker) {
    platform::Log::Warning("LanguageButtonsManager on " + name() + " has no selection marker");
    return;
  }
  const int index = manager->languageIndex;
  // With three buttons, index 3 or -1 gives null here, and the marker stays where it was.
  engine::Button* button = index >= 0 && index < static_cast<int>(languageButtons.size())
                               ? languageButtons[index].get()
                               : nullptr;
  if (!button) {
    platform::Log::Warning("LanguageButtonsManager on " + name() + " has no button for language " +
                           std::to_string(index));
    return;
  }
  marker->transform().SetParent(&button->transform(), false);
}
