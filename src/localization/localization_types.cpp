/*
 * Tells the engine's type registry which language components scenes can use, which of their fields
 * a scene can set and which operations it can call by name. The SystemLanguage values are
 * registered first, ahead of the manager whose fields hold them. The manager's run-time state,
 * such as its dictionaries, versions and languageIndex, is left out.
 */
#include "localization/localization_types.h"

#include <string>
#include <utility>

#include "engine/reflection/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "localization/app_version_text.h"
#include "localization/language_buttons_behaviour.h"
#include "localization/language_buttons_manager.h"
#include "localization/localization_manager.h"
#include "localization/localization_scene_link.h"
#include "localization/localized_text.h"

namespace {

using platform::SystemLanguage;

// The pack expands to one pair per index, the name ToString gives for that value and the value
// itself, so no list of languages has to be kept here by hand.
template <std::size_t... I>
void RegisterSystemLanguage(engine::TypeRegistry& registry, std::index_sequence<I...>) {
  registry.RegisterEnum<SystemLanguage>(
      "SystemLanguage", {std::pair{std::string(platform::ToString(static_cast<SystemLanguage>(I))),
                                   static_cast<SystemLanguage>(I)}...});
}

}  // namespace

void RegisterLocalizationTypes(engine::TypeRegistry& registry) {
  // The sequence runs from 0 to Unknown's own number: were that 3, the indexes would be 0, 1, 2
  // and 3. It covers the whole enum only as long as the values have no gaps and Unknown stays
  // last.
  RegisterSystemLanguage(
      registry, std::make_index_sequence<static_cast<std::size_t>(SystemLanguage::Unknown) + 1>());

  registry.Register<LocalizationManager>("LocalizationManager")
      .Field("defaultLanguage", &LocalizationManager::defaultLanguage)
      .Field("systemLanguages", &LocalizationManager::systemLanguages)
      .Field("languageButton", &LocalizationManager::languageButton)
      .Field("startLanguageUpdateEvent", &LocalizationManager::startLanguageUpdateEvent)
      .Field("endLanguageUpdateEvent", &LocalizationManager::endLanguageUpdateEvent)
      // Operations are found by name alone, so of an overloaded operation the scenes reach the
      // form without argument; choosing by name goes through LocalizationSceneLink.
      .Operation("ChangeLanguage",
                 static_cast<void (LocalizationManager::*)()>(&LocalizationManager::ChangeLanguage))
      .Operation("TryLanguage", &LocalizationManager::TryLanguage)
      .Operation("BroadcastText", &LocalizationManager::BroadcastText);

  // The cast picks the ReloadText form without arguments out of five overloads; it reloads with
  // the stored text0 to text3.
  registry.Register<LocalizedText>("LocalizedText")
      .Field("key", &LocalizedText::key)
      .Field("text0", &LocalizedText::text0)
      .Field("text1", &LocalizedText::text1)
      .Field("text2", &LocalizedText::text2)
      .Field("text3", &LocalizedText::text3)
      .Operation("ReloadText", static_cast<void (LocalizedText::*)()>(&LocalizedText::ReloadText))
      .Operation("ChangeKeyAndReload", &LocalizedText::ChangeKeyAndReload)
      .Operation("UseText", &LocalizedText::UseText)
      .Operation("Reset", &LocalizedText::Reset);

  registry.Register<LanguageButtonsBehaviour>("LanguageButtonsBehaviour")
      .Operation("ChangeLanguage", &LanguageButtonsBehaviour::ChangeLanguage)
      .Operation("SetText", &LanguageButtonsBehaviour::SetText);

  registry.Register<LanguageButtonsManager>("LanguageButtonsManager")
      .Field("selectionMarker", &LanguageButtonsManager::selectionMarker)
      .Operation("SelectButton", &LanguageButtonsManager::SelectButton);

  // Registered by name alone: no fields or operations are offered for it.
  registry.Register<AppVersionText>("AppVersionText");
  registry.Register<LocalizationSceneLink>("LocalizationSceneLink")
      .Operation("ChangeLanguage", &LocalizationSceneLink::ChangeLanguage);
}
