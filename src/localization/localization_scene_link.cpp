/*
 * Looks the manager up once, in Start, and forwards each chosen name to it. A call without a
 * manager, such as one made before Start, only logs an error.
 */
#include "localization/localization_scene_link.h"

#include "engine/engine.h"
#include "localization/localization_manager.h"
#include "platform/log.h"

void LocalizationSceneLink::Start() {
  localizationManager = engine().FindObjectOfType<LocalizationManager>();
}

void LocalizationSceneLink::ChangeLanguage(std::string langName) {
  if (LocalizationManager* manager = localizationManager.get()) {
    manager->ChangeLanguage(std::move(langName));
  } else {
    platform::Log::Error("LocalizationSceneLink on " + name() +
                         " found no Localization Manager to change the language to " + langName);
  }
}
