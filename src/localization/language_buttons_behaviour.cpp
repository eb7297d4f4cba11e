/*
 * Links a button to the localization manager: Start finds the text field and subscribes SetText,
 * through which names arrive, and ChangeLanguage passes a press on to the manager.
 */
#include "localization/language_buttons_behaviour.h"

#include "engine/ui/rich_text.h"
#include "localization/localization_manager.h"
#include "localization/no_manager_message.h"
#include "platform/log.h"

void LanguageButtonsBehaviour::Start() {
  textField = GetComponentInChildren<engine::RichText>();
  LocalizationManager* manager = LocalizationManager::instance;
  if (!manager) {
    platform::Log::Error(kNoLocalizationManager);
    return;
  }
  manager->changeButtonText.Add(this, &LanguageButtonsBehaviour::SetText);
  // Remembered so that OnDisable unsubscribes from this same manager, even if the static instance
  // has changed or the manager is gone by then.
  subscribedTo_ = manager;
}

void LanguageButtonsBehaviour::OnDisable() {
  if (LocalizationManager* manager = subscribedTo_.get())
    manager->changeButtonText.Remove(this, &LanguageButtonsBehaviour::SetText);
  subscribedTo_ = nullptr;
}

void LanguageButtonsBehaviour::ChangeLanguage() {
  if (LocalizationManager* manager = LocalizationManager::instance) {
    manager->ChangeLanguage();
  } else {
    platform::Log::Error(kNoLocalizationManager);
  }
}

void LanguageButtonsBehaviour::SetText(std::string text) {
  if (engine::RichText* field = textField.get()) {
    // The text is moved only in this branch, so the warning below can still print it.
    field->SetText(std::move(text));
  } else {
    platform::Log::Warning("LanguageButtonsBehaviour on " + name() + " has no rich text to show " +
                           text);
  }
}
