#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/events/event.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"
#include "platform/device/system_language.h"

class LanguageButtonsBehaviour;
struct LocalizationData;

// Owns the language files: picks a language from the device's language, seeds local storage
// from the shipped copies, loads the current and the default language into dictionaries, asks
// the content server for newer versions and fetches them, and answers lookups with a fallback to
// the default language. Text components reload through `reloadText` after every load.
class LocalizationManager : public engine::Component {
 public:
  using ReloadText = engine::Event<>;
  using ChangeButtonText = engine::Event<std::string>;
  using Dictionary = std::unordered_map<std::string, std::string>;

  LocalizationManager() : Component(false) {}

  // The live manager; cleared when it goes away.
  static inline LocalizationManager* instance = nullptr;

  // Configured in the scene. `defaultLanguage` must be one of `systemLanguages`, whose order is
  // also the order of the language buttons.
  platform::SystemLanguage defaultLanguage = platform::SystemLanguage::English;
  std::vector<platform::SystemLanguage> systemLanguages{platform::SystemLanguage::English};
  engine::Ref<LanguageButtonsBehaviour> languageButton;
  engine::SceneEvent startLanguageUpdateEvent;
  engine::SceneEvent endLanguageUpdateEvent;

  int languageIndex = 0;
  Dictionary localizedText;
  Dictionary defaultLocalizedText;
  bool isReady = false;
  ReloadText reloadText;
  ChangeButtonText changeButtonText;
  int remoteVersion = -1;
  int localVersion = -1;
  int remoteVersionDefault = -1;
  int localVersionDefault = -1;

  void TryLanguage(platform::SystemLanguage language);
  // The next supported language, after the last the first.
  void ChangeLanguage();
  // The supported language whose lower-case name is the argument ("romanian").
  void ChangeLanguage(std::string filenameWithoutExtension);
  // The current language's text, else the default language's (possibly ""), else nothing.
  std::optional<std::string> GetLocalizedValue(const std::string& key) const;
  bool GetIsReady() const { return isReady; }
  void BroadcastText(std::string text);

  // The frame-stepped steps of loading one language file; `isDefault` picks the default
  // dictionary and version pair.
  engine::Routine Localize(std::string fileName, bool isDefault = false);
  engine::Routine WriteFile(std::string fileName);
  // Takes the version file's name or the language file's name.
  engine::Routine GetLocalVersionFile(std::string fileName, bool isDefault);
  engine::Routine GetLocalLanguageFile(std::string fileName, bool isDefault);
  engine::Routine CheckForUpdatedVersion(std::string fileName, bool isDefault);
  engine::Routine UpdateLanguageFile(std::string fileName, bool isDefault);
  std::string GetServerPath(const std::string& fileName) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The language at `languageIndex`; the default language while the index names none.
  platform::SystemLanguage CurrentLanguage() const;
  int IndexOf(platform::SystemLanguage language) const;
  void EnsureDefaultIsSupported();
  void StartLocalize(const std::string& fileName, bool isDefault);

  std::string LocalPath(const std::string& fileName) const;
  std::string ShippedPath(const std::string& fileName) const;
  int& LocalVersionOf(bool isDefault) { return isDefault ? localVersionDefault : localVersion; }
  int& RemoteVersionOf(bool isDefault) { return isDefault ? remoteVersionDefault : remoteVersion; }
  // Nothing, with the reason logged, when the text is not a language file.
  static std::optional<LocalizationData> ParseLanguageFile(const std::string& fileName,
                                                           const std::string& text);
  static Dictionary BuildDictionary(const std::string& fileName, LocalizationData data);

  // Names the temporary files of refresh downloads, which may run side by side.
  int downloadCount_ = 0;
};
