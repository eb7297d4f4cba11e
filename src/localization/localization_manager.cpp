/*
 * Keeps a stored copy of each language file paired with a version number, loads it into a
 * dictionary and replaces it when the server names a higher version. TryLanguage and both forms of
 * ChangeLanguage pick the index and start Localize, which seeds the pair if needed, then reads the
 * local version, the local file and the remote version in that order. A newer remote version goes
 * to UpdateLanguageFile, which ends by running GetLocalLanguageFile again, so a refreshed file
 * reaches the screen by the same path as a stored one. The isDefault flag passed along decides
 * which dictionary and version pair the routines write.
 */
#include "localization/localization_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "content_store/records/scene_utilities.h"
#include "engine/engine.h"
#include "localization/language_buttons_behaviour.h"
#include "localization/language_files.h"
#include "localization/localization_data.h"
#include "localization/text_read.h"
#include "platform/ascii_case.h"
#include "platform/device/device.h"
#include "platform/json/json_mapper.h"
#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_combine.h"
#include "platform/web/web_service.h"

using platform::Log;
using platform::SystemLanguage;

namespace {

// Progress messages appear only while debugEnabled is set; warnings and errors call Log directly
// and appear regardless.
void Diagnostic(const std::string& message) {
  if (Orvanta::SceneManagement::SceneUtilities::debugEnabled) Log::Info(message);
}

std::string LanguageFolderUnder(const std::filesystem::path& root) {
  return platform::CombinePath(root.string(), kLanguageFolder);
}

}  // namespace

// The first manager to wake takes the instance pointer and outlives its scene. A later one
// destroys its whole game object and returns before touching the pointer, so loading a scene with
// its own manager does not change which one is in use.
void LocalizationManager::Awake() {
  if (instance && instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().scenes().DontDestroyOnLoad(gameObject());
}

// The check is for the duplicate that Awake destroys: its end must not clear the pointer to the
// manager still in use.
void LocalizationManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LocalizationManager::Start() {
  Diagnostic("Localizer started.");
  const platform::Device* device = engine().services().device;
  if (!device)
    Log::Warning(
        "LocalizationManager has no device to ask for its language; using the default language");
  // Without a device the language is Unknown, which TryLanguage turns into the default language
  // unless Unknown itself is listed.
  TryLanguage(device ? device->Language() : SystemLanguage::Unknown);
}

// Every index the manager keeps must name a supported language, the default one included.
void LocalizationManager::EnsureDefaultIsSupported() {
  if (IndexOf(defaultLanguage) >= 0) return;
  Log::Error(std::string("LocalizationManager: the default language ") +
             std::string(platform::ToString(defaultLanguage)) +
             " is not among the supported languages; it is added to them");
  // Added at the end, so the languages already listed keep their positions, on which languageIndex
  // and the button order depend.
  systemLanguages.push_back(defaultLanguage);
}

// languageIndex is a public field, so its range is checked at each read: with two languages, an
// index of -1 or 2 gives defaultLanguage.
SystemLanguage LocalizationManager::CurrentLanguage() const {
  const bool named = languageIndex >= 0 && languageIndex < static_cast<int>(systemLanguages.size());
  return named ? systemLanguages[languageIndex] : defaultLanguage;
}

// Gives -1 for a language that is not listed, and the first position for one listed twice.
int LocalizationManager::IndexOf(SystemLanguage language) const {
  const auto found = std::ranges::find(systemLanguages, language);
  return found == systemLanguages.end() ? -1 : static_cast<int>(found - systemLanguages.begin());
}

void LocalizationManager::StartLocalize(const std::string& fileName, bool isDefault) {
  StartCoroutine(Localize(fileName, isDefault));
}

// With English (the default) and Romanian listed, Romanian sets index 1, loads romanian.json into
// localizedText and english.json into defaultLocalizedText. An unlisted language sets index 0 and
// loads english.json into localizedText alone.
void LocalizationManager::TryLanguage(SystemLanguage language) {
  EnsureDefaultIsSupported();
  if (const int index = IndexOf(language); index >= 0) {
    StartLocalize(LanguageFileName(language), false);
    languageIndex = index;
    StartLocalize(LanguageFileName(defaultLanguage), true);
  } else {
    StartLocalize(LanguageFileName(defaultLanguage), false);
    languageIndex = IndexOf(defaultLanguage);
  }
  // Names the language actually chosen, which differs from the argument when that was not
  // supported.
  BroadcastText(std::string(platform::ToString(CurrentLanguage())));
}

void LocalizationManager::ChangeLanguage() {
  EnsureDefaultIsSupported();
  const int count = static_cast<int>(systemLanguages.size());
  // With three languages the index goes from 0 to 1, 1 to 2 and 2 to 0. A negative index or one
  // past the end also restarts at 0, which is valid because the list holds at least the default
  // language.
  languageIndex = languageIndex >= 0 && languageIndex + 1 < count ? languageIndex + 1 : 0;
  StartLocalize(LanguageFileName(CurrentLanguage()), false);
  BroadcastText(std::string(platform::ToString(CurrentLanguage())));
}

void LocalizationManager::ChangeLanguage(std::string filenameWithoutExtension) {
  const std::string wanted = platform::AsciiLower(filenameWithoutExtension);
  const auto found = std::ranges::find_if(systemLanguages, [&](SystemLanguage language) {
    return platform::AsciiLower(platform::ToString(language)) == wanted;
  });
  // An unknown name changes nothing: the index, the dictionaries and the button text stay as they
  // were.
  if (found == systemLanguages.end()) {
    Log::Warning("ChangeLanguage: " + filenameWithoutExtension +
                 " is not a supported language; the language stays " +
                 std::string(platform::ToString(CurrentLanguage())));
    return;
  }
  languageIndex = static_cast<int>(found - systemLanguages.begin());
  // The matched lower-case name plus ".json" equals LanguageFileName of that language, the form
  // UpdateLanguageFile compares against before it loads a download.
  StartLocalize(wanted + ".json", false);
  BroadcastText(filenameWithoutExtension);
}

std::optional<std::string> LocalizationManager::GetLocalizedValue(const std::string& key) const {
  // An empty text counts as untranslated, so it falls through to the default language just as a
  // missing key does.
  if (const auto found = localizedText.find(key);
      found != localizedText.end() && !found->second.empty())
    return found->second;
  Log::Warning(key + "not localized for " + std::string(platform::ToString(CurrentLanguage())));
  const auto fallback = defaultLocalizedText.find(key);
  if (fallback == defaultLocalizedText.end() || fallback->second.empty())
    Log::Warning(key + "not localized for " + std::string(platform::ToString(defaultLanguage)));
  // Only a key absent from the default dictionary gives nothing; one with an empty default text
  // gives "", so a caller can tell the two apart.
  if (fallback == defaultLocalizedText.end()) return std::nullopt;
  return fallback->second;
}

// Listeners of changeButtonText take precedence; the button configured in the scene is written
// directly only while there are none.
void LocalizationManager::BroadcastText(std::string text) {
  if (!changeButtonText.Empty()) {
    changeButtonText.Raise(text);
  } else if (LanguageButtonsBehaviour* button = languageButton.get()) {
    button->SetText(text);
  }
}

// The copy under this path is the one that is loaded, versioned and replaced; the shipped copy
// serves only to seed it.
std::string LocalizationManager::LocalPath(const std::string& fileName) const {
  return platform::CombinePath(LanguageFolderUnder(engine().services().persistentDataPath),
                               fileName);
}

std::string LocalizationManager::ShippedPath(const std::string& fileName) const {
  return platform::CombinePath(LanguageFolderUnder(engine().services().streamingAssetsPath),
                               fileName);
}

std::string LocalizationManager::GetServerPath(const std::string& fileName) const {
  const std::string address = Orvanta::SceneManagement::SceneUtilities::BuildDownloadUri(
      platform::CombinePath(Orvanta::SceneManagement::SceneUtilities::serverPath, kLanguageFolder) +
          "/",
      fileName);
  Diagnostic("Server text path: " + address);
  return address;
}

// The name is taken by value because the routine suspends at each co_await, when the caller's
// string may already be gone.
engine::Routine LocalizationManager::Localize(std::string fileName, bool isDefault) {
  startLanguageUpdateEvent.Invoke();
  const std::string versionFile = VersionFileName(fileName);
  // A missing version file means the pair was never seeded, or is not to be trusted: both files
  // are seeded afresh.
  if (!platform::FileExists(LocalPath(versionFile))) {
    platform::CreateFolder(LanguageFolderUnder(engine().services().persistentDataPath));
    co_await engine::Run(WriteFile(versionFile));
    co_await engine::Run(WriteFile(fileName));
    // A version must not name a language file that could not be seeded: without it the next
    // run seeds again and any server version replaces the file now.
    if (!platform::FileExists(LocalPath(fileName))) platform::DeleteFile(LocalPath(versionFile));
  }
  // The version is read before the file so that GetLocalLanguageFile can still reset it to -1 when
  // the file does not parse. The server is asked last, so the stored texts are on screen before
  // any answer arrives.
  co_await engine::Run(GetLocalVersionFile(versionFile, isDefault));
  co_await engine::Run(GetLocalLanguageFile(fileName, isDefault));
  co_await engine::Run(CheckForUpdatedVersion(fileName, isDefault));
  // -1 means unknown on either side: local -1 and remote 3 starts a download, while local 3 and
  // remote -1, equal versions, or -1 on both do not.
  if (LocalVersionOf(isDefault) < RemoteVersionOf(isDefault))
    StartCoroutine(UpdateLanguageFile(fileName, isDefault));
}

// Copies by reading the text and writing it out rather than by a file copy, because a shipped path
// may hold "://" and then has to be fetched with a web request.
engine::Routine LocalizationManager::WriteFile(std::string fileName) {
  const std::string source = ShippedPath(fileName);
  const std::string destination = LocalPath(fileName);
  Diagnostic("FilePath: " + source + " \n File WriteToPath: " + destination);
  std::optional<std::string> text;
  co_await engine::Run(ReadTextByRule(engine().services().web, source, text));
  // A shipped file that cannot be read leaves no local copy rather than an empty one, which
  // would pass for a seeded file.
  if (!text || text->empty()) {
    Log::Error("Shipped language file " + source + " could not be read; nothing was seeded");
    platform::DeleteFile(destination);
    co_return;
  }
  platform::WriteTextFile(destination, *text);
}

engine::Routine LocalizationManager::GetLocalVersionFile(std::string fileName, bool isDefault) {
  // "english.json" becomes "english.json.version"; a name that already holds the suffix is used as
  // it is.
  if (fileName.find(kVersionSuffix) == std::string::npos) fileName = VersionFileName(fileName);
  std::optional<std::string> text;
  co_await engine::Run(ReadTextByRule(engine().services().web, LocalPath(fileName), text));
  int& version = LocalVersionOf(isDefault);
  if (!text || text->empty()) {
    Diagnostic("no data to parse for localVersion");
    version = -1;
  } else if (const auto parsed = ParseVersion(*text)) {
    version = *parsed;
  } else {
    // Unknown, so that any server version replaces the file.
    Log::Warning("Local version of " + fileName + " is not a number: \"" + *text + "\"");
    version = -1;
  }
  Diagnostic("Local Version of Language file <" + fileName + "> is " + std::to_string(version));
}

// Serves both the loading of a stored file and the test of a download before it may replace one.
std::optional<LocalizationData> LocalizationManager::ParseLanguageFile(const std::string& fileName,
                                                                       const std::string& text) {
  auto data = platform::FromJson<LocalizationData>(text);
  if (!data.HasRecord())
    Log::Error("Language file " + fileName + " is not a language file: " +
               (data.IsError() ? data.Error() : std::string("it holds no document")));
  return std::move(data).TakeRecord();
}

LocalizationManager::Dictionary LocalizationManager::BuildDictionary(const std::string& fileName,
                                                                     LocalizationData data) {
  Dictionary dictionary;
  // The value is moved but the key copied, because the warning still reads the key after emplace.
  for (LocalizationItem& item : data.items) {
    // The first text of a key wins, as in the authoring operations.
    if (!dictionary.emplace(item.key, std::move(item.value)).second)
      Log::Warning("Language file " + fileName + " names the key \"" + item.key +
                   "\" more than once; its first text is used");
  }
  return dictionary;
}

engine::Routine LocalizationManager::GetLocalLanguageFile(std::string fileName, bool isDefault) {
  std::optional<std::string> text;
  co_await engine::Run(ReadTextByRule(engine().services().web, LocalPath(fileName), text));
  // A missing or empty file leaves the dictionary of the previous load in place.
  if (!text || text->empty()) {
    Log::Error("no language data file found. Even though it was checked for");
  } else if (auto data = ParseLanguageFile(fileName, *text)) {
    Dictionary dictionary = BuildDictionary(fileName, std::move(*data));
    // Counted before the move, after which the local dictionary no longer has dependable contents.
    const std::size_t entries = dictionary.size();
    (isDefault ? defaultLocalizedText : localizedText) = std::move(dictionary);
    Diagnostic(std::string(isDefault ? "Data loaded, default dictionary contains: "
                                     : "Data loaded, dictionary contains: ") +
               std::to_string(entries) + " entries");
  } else {
    // An unreadable file must not stay paired with its version: the version is forgotten, so a
    // server copy replaces the file in this run, and its version file removed, so that the next
    // run seeds the pair afresh when the server cannot help.
    LocalVersionOf(isDefault) = -1;
    platform::DeleteFile(LocalPath(VersionFileName(fileName)));
  }
  co_await engine::NextFrame();
  // Reached after a failed load too, so whoever waits for readiness or the end event is not left
  // waiting. When an update reloads the file, the end event comes a second time for a single start
  // event.
  isReady = true;
  reloadText.Raise();
  endLanguageUpdateEvent.Invoke();
}

engine::Routine LocalizationManager::CheckForUpdatedVersion(std::string fileName, bool isDefault) {
  // The result is left in this field for Localize to compare. Each failure below writes -1, so a
  // number from an earlier language's check cannot linger.
  int& version = RemoteVersionOf(isDefault);
  platform::WebService* web = engine().services().web;
  if (!web) {
    Log::Error("Enountered error: no web service");
    version = -1;
  } else {
    auto request = web->Get(GetServerPath(VersionFileName(fileName)));
    co_await engine::WaitFor(request);
    // The error is tested before the body, so the text of an error response is never parsed as a
    // version.
    if (!request->error().empty()) {
      Log::Error("Enountered error: " + request->error() + " (" + request->info().url + ")");
      version = -1;
    } else if (request->text().empty()) {
      version = -1;
    } else if (const auto parsed = ParseVersion(request->text())) {
      version = *parsed;
    } else {
      Log::Error("Remote version of " + fileName + " is not a number: \"" + request->text() + "\"");
      version = -1;
    }
  }
  Diagnostic("Remote Version of Language file <" + fileName + "> is " + std::to_string(version));
}

engine::Routine LocalizationManager::UpdateLanguageFile(std::string fileName, bool isDefault) {
  platform::WebService* web = engine().services().web;
  if (!web) {
    Log::Error("Enountered error: no web service");
    co_return;
  }
  // Taken now: a language change may check another file's version while this one downloads.
  const int version = RemoteVersionOf(isDefault);
  // The download lands beside the stored file and replaces it only once it is known to be a
  // language file, so the stored file and its version always form a loadable pair.
  const std::string temporary =
      LocalPath(fileName + "." + std::to_string(++downloadCount_) + ".download");
  // The first download of english.json goes to "english.json.1.download" in the language folder,
  // so the rename below stays within one folder.
  auto request = web->GetToFile(GetServerPath(fileName), temporary);
  co_await engine::WaitFor(request);
  if (!request->error().empty()) {
    Log::Error("Enountered error: " + request->error() + " (" + request->info().url + ")");
    platform::DeleteFile(temporary);
    co_return;
  }
  const auto downloaded = platform::ReadTextFile(temporary);
  // The parsed result is used only as a test and dropped; GetLocalLanguageFile parses the stored
  // file again. ParseLanguageFile logs its own failure, so only a failed read is logged here.
  if (!downloaded || !ParseLanguageFile(fileName, downloaded.Value())) {
    if (!downloaded)
      Log::Error("Downloaded language file " + fileName +
                 " could not be read: " + downloaded.Error());
    platform::DeleteFile(temporary);
    co_return;
  }
  std::error_code renameError;
  // Replaces an existing file of that name; the error_code form reports a failure here instead of
  // throwing out of the routine.
  std::filesystem::rename(temporary, LocalPath(fileName), renameError);
  if (renameError) {
    Log::Error("Downloaded language file " + fileName +
               " could not be stored: " + renameError.message());
    platform::DeleteFile(temporary);
    co_return;
  }
  // Written after the file is in place: if the run ends between the two steps, the new file
  // carries the old number and is merely fetched again. The reverse order could mark an old file
  // as new.
  platform::WriteTextFile(LocalPath(VersionFileName(fileName)), VersionText(version));
  // A file of a language left meanwhile stays stored for its next use; loading it now would put
  // the wrong language on screen, and its version is not the current language's.
  if (!isDefault && fileName != LanguageFileName(CurrentLanguage())) co_return;
  // Set before the reload starts, because GetLocalLanguageFile may put it back to -1.
  LocalVersionOf(isDefault) = version;
  StartCoroutine(GetLocalLanguageFile(fileName, isDefault));
}
