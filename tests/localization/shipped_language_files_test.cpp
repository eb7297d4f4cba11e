// The language files installed with the application.
#include <gtest/gtest.h>

#include <set>

#include "localization/composite_format.h"
#include "localization/language_files.h"
#include "localization_world.h"
#include "support/source_dir.h"

namespace localization_test {
namespace {

// The assets folder of the source tree, which holds LanguageData in the layout that
// LocalizationWorld uses for its shipped folder.
std::filesystem::path ShippedFolder() { return testing_support::SourceDir() / "assets"; }

// The keys the application's components set in code, with the placeholders their texts take.
struct RequiredKey {
  const char* key;
  // A text must contain {0} up to one less than this number; for 2, both {0} and {1}. Further
  // placeholders are not rejected.
  int placeholders;
};
constexpr RequiredKey kRequiredKeys[] = {
    {"pre_downloading_key", 0},
    {"downloading_images_key", 2},
    {"textof_moduledownloadbutton", 0},
    {"textof_moduleplaybutton", 0},
    {"textof_modulenotavailablebutton", 0},
    {"downloadsizekey", 1},
    {"error_download_scene_assetbundle", 1},
    {"file_error_clean_cache", 0},
};

std::vector<std::filesystem::path> LanguageFiles() {
  std::vector<std::filesystem::path> files;
  // The version files are left out by this test, as "english.json.version" has the extension
  // ".version".
  for (const auto& entry : std::filesystem::directory_iterator(ShippedFolder() / "LanguageData"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // A directory iterator has no fixed order. Sorting makes the same file supply the reference keys
  // on each run.
  std::ranges::sort(files);
  return files;
}

TEST(ShippedLanguageFilesTest, EveryLanguageHasEveryKeyAndAVersion) {
  const auto files = LanguageFiles();
  ASSERT_GE(files.size(), 2u);
  ASSERT_TRUE(std::ranges::count(files, ShippedFolder() / "LanguageData" / "english.json"));

  std::optional<std::set<std::string>> firstKeys;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    auto data = platform::FromJson<LocalizationData>(ReadText(file));
    // This has to stop the test, because the lines below read the parsed record.
    ASSERT_TRUE(data.HasRecord()) << data.Error();
    // An unrecognised language name becomes Unknown, so it goes through the same comparison of
    // file names instead of reading an empty optional.
    EXPECT_EQ(LanguageFileName(platform::SystemLanguageFromName(data.Value().languageName)
                                   .value_or(platform::SystemLanguage::Unknown)),
              file.filename().string());
    EXPECT_TRUE(ParseVersion(ReadText(file.string() + ".version")));

    std::set<std::string> keys;
    for (const auto& item : data.Value().items) {
      // The insertion reports false for a key that is already in the set, which is how a repeated
      // key within one file is found.
      EXPECT_TRUE(keys.insert(item.key).second) << "repeated key " << item.key;
      EXPECT_FALSE(item.value.empty()) << item.key;
      EXPECT_TRUE(FormatComposite(item.value, {"A", "B", "C", "D"})) << item.key;
    }
    // The first file in sorted order becomes the reference, and the others are compared with its
    // keys in both directions, missing and extra.
    if (!firstKeys) firstKeys = keys;
    EXPECT_EQ(keys, *firstKeys) << "every language carries the same keys";

    for (const RequiredKey& required : kRequiredKeys) {
      const std::string value = data.Value().ReturnValue(required.key);
      ASSERT_FALSE(value.empty()) << required.key;
      for (int i = 0; i < required.placeholders; ++i)
        EXPECT_NE(value.find("{" + std::to_string(i) + "}"), std::string::npos) << required.key;
    }
  }
}

TEST(ShippedLanguageFilesTest, SeedAFreshInstallOffline) {
  LocalizationWorld world(LocalizationWorld::Server::Scripted);
  // The real files take the place of the shipped folder, and the scripted server answers 404, so
  // the texts can come from these copies alone.
  std::filesystem::copy(ShippedFolder() / "LanguageData", world.shipped / "LanguageData");
  world.device.language = platform::SystemLanguage::German;
  LocalizationManager& manager =
      world.AddManager({platform::SystemLanguage::English, platform::SystemLanguage::German},
                       platform::SystemLanguage::English);
  // Two flows run at the start, one for German and one for the default English, and both
  // dictionaries are read below.
  ASSERT_TRUE(
      world.RunUntil([&] { return world.CountLines("Remote Version of Language file <") == 2; }));

  EXPECT_EQ(manager.GetLocalizedValue("textof_moduledownloadbutton"), "Herunterladen");
  EXPECT_EQ(manager.defaultLocalizedText.at("textof_moduledownloadbutton"), "Download");
  // Loading also copies the version file into the persistent folder, next to the language file it
  // belongs to.
  EXPECT_TRUE(std::filesystem::exists(world.Stored("german.json.version")));
}

}  // namespace
}  // namespace localization_test
