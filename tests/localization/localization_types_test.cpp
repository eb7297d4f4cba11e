/*
 * Drives the localization types through the engine's type registry, the way a composed scene does:
 * it finds them by name, sets fields from plain values and calls operations by name. The types
 * have to be registered first, since each later lookup depends on that. A button click is then
 * followed through a persistent call to the manager's language index.
 */
#include "localization/localization_types.h"

#include <gtest/gtest.h>

#include "engine/reflection/invoke_operation.h"
#include "engine/reflection/type_registry.h"
#include "engine/ui/button.h"
#include "localization/language_buttons_behaviour.h"
#include "localization/localized_text.h"
#include "localization_world.h"

namespace localization_test {
namespace {

TEST(LocalizationTypesTest, ScenesConfigureTheManagerAndWireTheControls) {
  engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  RegisterLocalizationTypes(registry);

  const engine::EnumInfo* languages = registry.FindEnum("SystemLanguage");
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(*languages->ValueOf("German"), static_cast<int>(SystemLanguage::German));
  EXPECT_EQ(*languages->NameOf(static_cast<int>(SystemLanguage::Unknown)), "Unknown");

  LocalizationWorld world(LocalizationWorld::Server::Scripted);
  world.ShipLanguage("english.json", LanguageJson("English", {{"k", "v"}}), 1);
  world.ShipLanguage("german.json", LanguageJson("German", {{"k", "w"}}), 1);
  engine::GameObject& host = world.Engine().CreateGameObject("Localization");
  const engine::TypeInfo* managerType = registry.Find("LocalizationManager");
  ASSERT_NE(managerType, nullptr);
  auto* manager = static_cast<LocalizationManager*>(managerType->AddTo(host));
  ASSERT_NE(manager, nullptr);
  // Enum fields take their values as ints, a list of them for the supported languages. The fields
  // are set before the first tick, when the manager picks its language from them.
  EXPECT_TRUE(managerType->FindField("systemLanguages")
                  ->Set(*manager, engine::FieldValues{static_cast<int>(SystemLanguage::English),
                                                      static_cast<int>(SystemLanguage::German)}));
  // German is the default here, so index 0 after the tick shows that the device language was
  // chosen and not the default.
  EXPECT_TRUE(managerType->FindField("defaultLanguage")
                  ->Set(*manager, static_cast<int>(SystemLanguage::German)));

  // A button composed in the scene steps the language through the language button.
  engine::GameObject& buttonObject = world.Engine().CreateGameObject("LanguageButton");
  auto* button = buttonObject.AddComponent<engine::Button>();
  auto* language = buttonObject.AddComponent<LanguageButtonsBehaviour>();
  // The call stores the operation by name, so renaming "ChangeLanguage" in the registration would
  // break such wiring without a compile error.
  button->onClick.AddPersistentCall(
      registry, {.target = engine::Ref<engine::Object>(language), .operation = "ChangeLanguage"});
  world.Engine().Tick(1.0 / 60);
  EXPECT_EQ(manager->languageIndex, 0);  // English, as the device says
  button->Click();
  // The index moves within the click itself, with no further tick.
  EXPECT_EQ(manager->languageIndex, 1);

  auto* text = world.Engine().CreateGameObject("Label").AddComponent<LocalizedText>();
  const engine::TypeInfo* textType = registry.FindFor(*text);
  ASSERT_NE(textType, nullptr);
  EXPECT_TRUE(textType->FindField("key")->Set(*text, std::string("k")));
  EXPECT_EQ(text->key, "k");
  // The operation receives its argument as a generic value and has to match the registered
  // parameter type, a string here.
  EXPECT_TRUE(engine::InvokeOperation(registry, *text, "ChangeKeyAndReload", std::string("other")));
  EXPECT_EQ(text->key, "other");
  // These operations are only looked up, not run. The list guards the names that scenes refer to.
  const std::pair<const char*, const char*> operations[] = {
      {"LocalizedText", "ReloadText"},
      {"LocalizedText", "UseText"},
      {"LocalizedText", "Reset"},
      {"LanguageButtonsManager", "SelectButton"},
      {"LocalizationSceneLink", "ChangeLanguage"}};
  for (const auto& [type, operation] : operations)
    EXPECT_NE(registry.Find(type)->FindOperation(operation), nullptr) << type << "." << operation;
}

}  // namespace
}  // namespace localization_test
