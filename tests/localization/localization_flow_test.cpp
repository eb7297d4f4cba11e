// The loading flows of the language manager against a content server on 127.0.0.1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "localization_world.h"

namespace localization_test {
namespace {

using testing::HasSubstr;
using testing_support::Fault;

// English is the fallback language in most tests, so it holds a key German lacks, one German
// leaves empty and one that is empty in both. Its 4 entries and German's 3 are the counts the
// first-run test expects in the log.
const std::string kEnglish = LanguageJson("English", {{"greeting", "Hello"},
                                                      {"only_english", "Only English"},
                                                      {"empty_in_german", "Fallback"},
                                                      {"empty_everywhere", ""}});
const std::string kGerman = LanguageJson(
    "German", {{"greeting", "Hallo"}, {"empty_in_german", ""}, {"empty_everywhere", ""}});
// A single key is enough here: the tests tell which language is loaded by the text of "greeting".
const std::string kRomanian = LanguageJson("Romanian", {{"greeting", "Salut"}});

// Tells whether a partly written download was left in the folder. Just the last extension counts,
// so "german.json.download" matches and "german.json" does not. Subfolders are not searched, and a
// folder that does not exist makes the iterator throw.
bool HasDownloadLeftovers(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".download") return true;
  return false;
}

// Starts with the shipped and the served copy of each language identical, both at version 1, on a
// German device. Nothing is downloaded from that state; a test changes the one file or version it
// is about before it starts the manager.
class LocalizationFlowTest : public testing::Test {
 protected:
  LocalizationFlowTest() {
    world.ShipLanguage("english.json", kEnglish, 1);
    world.ShipLanguage("german.json", kGerman, 1);
    world.ShipLanguage("romanian.json", kRomanian, 1);
    world.ServeLanguage("english.json", kEnglish, 1);
    world.ServeLanguage("german.json", kGerman, 1);
    world.ServeLanguage("romanian.json", kRomanian, 1);
    world.device.language = SystemLanguage::German;
  }

  // The order of the list fixes the indices: English is 0 and German is 1. English is also the
  // default language, so on a German device two languages are loaded, German as the current one
  // and English as the fallback.
  LocalizationManager& StartGermanAndEnglish() {
    return world.AddManager({SystemLanguage::English, SystemLanguage::German},
                            SystemLanguage::English);
  }

  LocalizationWorld world;
};

TEST_F(LocalizationFlowTest, FirstRunSeedsBothLanguagesAndLoadsThemWithoutDownloadAtEqualVersions) {
  LocalizationManager& manager = StartGermanAndEnglish();
  int started = 0;
  int ended = 0;
  // The listeners are attached after the manager was added and still count both updates, so the
  // loading starts no earlier than the frames run below.
  manager.startLanguageUpdateEvent.AddListener([&] { ++started; });
  manager.endLanguageUpdateEvent.AddListener([&] { ++ended; });
  std::vector<std::string> buttonTexts;
  manager.changeButtonText.Add([&](std::string text) { buttonTexts.push_back(text); });

  // One version check belongs to the current language and one to the default.
  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  world.Settle();

  for (const char* file :
       {"english.json", "english.json.version", "german.json", "german.json.version"})
    EXPECT_EQ(world.StoredText(file), ReadText(world.shipped / "LanguageData" / file)) << file;
  // Romanian is shipped too, but this manager does not support it, so it is not seeded.
  EXPECT_FALSE(std::filesystem::exists(world.Stored("romanian.json")));
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_EQ(manager.languageIndex, 1);
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(manager.defaultLocalizedText.at("greeting"), "Hello");
  EXPECT_EQ(manager.localVersion, 1);
  EXPECT_EQ(manager.remoteVersion, 1);
  EXPECT_EQ(manager.localVersionDefault, 1);
  EXPECT_EQ(manager.remoteVersionDefault, 1);
  // One reload for each of the two languages; a download would add a third. The button text
  // changes just once, because only the current language is shown on it.
  EXPECT_EQ(world.reloads, 2);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(buttonTexts, std::vector<std::string>{"German"});
  EXPECT_EQ(world.ServerRequests("german.json.version"), 1u);
  EXPECT_EQ(world.ServerRequests("english.json.version"), 1u);
  // The version files are asked for once each. As 1 is not above 1, the much larger language files
  // are never requested.
  EXPECT_EQ(world.ServerRequests("german.json"), 0u);
  EXPECT_EQ(world.ServerRequests("english.json"), 0u);

  // The version file is seeded before its language file.
  std::vector<std::string> germanSeeds;
  // A seeding line ends with the path written to, so the text after the last slash is the file
  // name: a line ending in "/LanguageData/german.json" yields "german.json". The records come in
  // the order they were logged, which gives the seeding order.
  for (const auto& record : world.log->Records())
    if (record.message.starts_with("FilePath: ") &&
        record.message.find("german") != std::string::npos)
      germanSeeds.push_back(record.message.substr(record.message.rfind('/') + 1));
  EXPECT_EQ(germanSeeds, (std::vector<std::string>{"german.json.version", "german.json"}));

  EXPECT_TRUE(world.log->Contains("Localizer started."));
  EXPECT_TRUE(world.log->Contains("Server text path: " +
                                  world.server().url("/LanguageData/german.json.version")));
  EXPECT_TRUE(
      world.log->Contains("FilePath: " + (world.shipped / "LanguageData" / "german.json").string() +
                          " \n File WriteToPath: " + world.Stored("german.json").string()));
  EXPECT_TRUE(world.log->Contains("Local Version of Language file <german.json.version> is 1"));
  EXPECT_TRUE(world.log->Contains("Remote Version of Language file <english.json> is 1"));
  EXPECT_TRUE(world.log->Contains("Data loaded, dictionary contains: 3 entries"));
  EXPECT_TRUE(world.log->Contains("Data loaded, default dictionary contains: 4 entries"));
}

// The server offers German 3 against the seeded 1, so German is loaded twice, first from the
// seeded file and then from the download. With English that makes three reloads.
TEST_F(LocalizationFlowTest, HigherServerVersionIsDownloadedStoredWithItsVersionAndReloaded) {
  const std::string newer = LanguageJson("German", {{"greeting", "Servus"}});
  world.ServeLanguage("german.json", newer, 3);
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 3; }));
  world.Settle();

  EXPECT_EQ(world.StoredText("german.json"), newer);
  EXPECT_EQ(world.StoredText("german.json.version"), "3");
  EXPECT_EQ(world.StoredText("english.json.version"), "1");
  EXPECT_EQ(manager.localizedText.at("greeting"), "Servus");
  EXPECT_EQ(manager.localVersion, 3);
  EXPECT_EQ(world.reloads, 3);
  EXPECT_EQ(world.ServerRequests("german.json"), 1u);
  EXPECT_EQ(world.ServerRequests("english.json"), 0u);
  // The download goes through a temporary file, which must be gone once the new text is in place.
  EXPECT_FALSE(HasDownloadLeftovers(world.persistent / "LanguageData"));

  // The next run finds the stored pair current and downloads nothing.
  world.DestroyEngine();
  // The request and reload counts start again for the second run, but the log does not: the 4
  // lines awaited below are 2 from the first run and 2 from this one. The earlier manager went
  // with its engine, so only the new reference may be used from here on.
  world.server().ResetCounts();
  world.reloads = 0;
  LocalizationManager& next = StartGermanAndEnglish();
  ASSERT_TRUE(
      world.RunUntil([&] { return world.CountLines("Remote Version of Language file <") == 4; }));
  world.Settle();
  EXPECT_EQ(next.localizedText.at("greeting"), "Servus");
  EXPECT_EQ(world.ServerRequests("german.json"), 0u);
  EXPECT_EQ(world.reloads, 2);
}

// Scripted, so that the refresh of German lands while the newly chosen language is between
// reading its own version and comparing it with the server's.
TEST(LocalizationRefreshTest, RefreshOfALanguageLeftMeanwhileIsStoredButNotShown) {
  LocalizationWorld world(LocalizationWorld::Server::Scripted);
  world.ShipLanguage("english.json", kEnglish, 1);
  world.ShipLanguage("german.json", kGerman, 1);
  world.ShipLanguage("romanian.json", kRomanian, 1);
  world.device.language = SystemLanguage::German;
  const std::string server = "http://content.test/LanguageData/";
  const std::string newerGerman = LanguageJson("German", {{"greeting", "Servus"}});
  const std::string newerRomanian = LanguageJson("Romanian", {{"greeting", "Noroc"}});
  world.scripted().SetResponse(server + "english.json.version", {.body = "1"});
  world.scripted().SetResponse(server + "german.json.version", {.body = "3"});
  // The delays set the order of arrival. The German text needs 10 polls and the Romanian version
  // 30, so German lands while Romanian is still waiting for its server version.
  world.scripted().SetResponse(server + "german.json", {.body = newerGerman, .delayPolls = 10});
  world.scripted().SetResponse(server + "romanian.json.version", {.body = "2", .delayPolls = 30});
  world.scripted().SetResponse(server + "romanian.json", {.body = newerRomanian});
  LocalizationManager& manager =
      world.AddManager({SystemLanguage::English, SystemLanguage::German, SystemLanguage::Romanian},
                       SystemLanguage::English);
  // The switch must come after the German download was requested, or there would be no refresh
  // left to overtake.
  ASSERT_TRUE(
      world.RunUntil([&] { return world.scripted().RequestCount(server + "german.json") == 1; }));

  manager.ChangeLanguage("romanian");
  ASSERT_TRUE(world.RunUntil([&] { return world.StoredText("german.json") == newerGerman; }));
  // The German refresh has just stored version 3, yet localVersion must still be Romanian's own 1.
  // Were it 3, the served Romanian version 2 would look old and its download would be skipped.
  EXPECT_EQ(manager.localVersion, 1);
  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 4; }));
  world.Settle();

  EXPECT_EQ(world.StoredText("german.json.version"), "3");
  EXPECT_EQ(world.StoredText("romanian.json"), newerRomanian);
  EXPECT_EQ(world.StoredText("romanian.json.version"), "2");
  EXPECT_EQ(manager.localizedText.at("greeting"), "Noroc");
  EXPECT_EQ(manager.localVersion, 2);
  EXPECT_EQ(manager.remoteVersion, 2);
  // English, German, the shipped Romanian and the downloaded Romanian make four. The late German
  // refresh adds none, as its language is no longer the current one.
  EXPECT_EQ(world.reloads, 4);
}

TEST_F(LocalizationFlowTest, UnreachableServerKeepsTheStoredFilesAndLogsTheError) {
  const std::string stored = LanguageJson("German", {{"greeting", "Moin"}});
  // The text "Moin" occurs in neither the shipped nor the served German file, so finding it later
  // proves that the stored copy was loaded.
  world.Store("german.json", stored);
  world.Store("german.json.version", "2");
  world.Store("english.json", kEnglish);
  world.Store("english.json.version", "2");
  // Nothing is expected to listen on this port, so the requests fail. The path has to be set
  // before the manager starts asking.
  Orvanta::SceneManagement::SceneUtilities::serverPath = "http://127.0.0.1:1";
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  world.Settle();

  EXPECT_EQ(world.StoredText("german.json"), stored);
  EXPECT_EQ(world.StoredText("german.json.version"), "2");
  // Both stored pairs are complete, so no file is seeded over them, although the stored version 2
  // differs from the shipped 1.
  EXPECT_EQ(world.CountLines("FilePath: "), 0);
  EXPECT_EQ(manager.localizedText.at("greeting"), "Moin");
  EXPECT_EQ(manager.localVersion, 2);
  // A version that could not be fetched is -1, which is below any stored version and so triggers
  // no download. Each of the two failed version requests logs one error.
  EXPECT_EQ(manager.remoteVersion, -1);
  EXPECT_EQ(manager.remoteVersionDefault, -1);
  EXPECT_EQ(world.log->Messages(platform::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Error, "Enountered error: "));
  // The line names what failed.
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Error, "german.json.version)"));
  EXPECT_TRUE(manager.GetIsReady());
}

// Japanese is not in the list, so English takes over as the current language and is loaded once,
// not a second time as the fallback. The list starts with German here, so that index 1 shows the
// default was looked up and not just the first entry taken.
TEST_F(LocalizationFlowTest, UnsupportedSystemLanguageMakesTheDefaultTheCurrentLanguage) {
  world.device.language = SystemLanguage::Japanese;
  LocalizationManager& manager =
      world.AddManager({SystemLanguage::German, SystemLanguage::English}, SystemLanguage::English);
  std::vector<std::string> buttonTexts;
  manager.changeButtonText.Add([&](std::string text) { buttonTexts.push_back(text); });

  ASSERT_TRUE(world.RunUntilVersionsChecked(1));
  world.Settle();

  EXPECT_EQ(world.CountLines("Remote Version of Language file <"), 1);
  EXPECT_EQ(manager.languageIndex, 1);
  EXPECT_EQ(buttonTexts, std::vector<std::string>{"English"});
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hello");
  // The fallback dictionary stays empty in this case, unlike when the device language itself
  // equals the default.
  EXPECT_TRUE(manager.defaultLocalizedText.empty());
  EXPECT_FALSE(std::filesystem::exists(world.Stored("german.json")));
  EXPECT_EQ(world.reloads, 1);

  world.log->Clear();
  EXPECT_EQ(manager.GetLocalizedValue("missing"), std::nullopt);
  // The lookup still goes through both steps, current and default. Both are English here, so the
  // same warning appears twice.
  EXPECT_EQ(world.log->Messages(platform::LogLevel::Warning),
            (std::vector<std::string>{"missingnot localized for English",
                                      "missingnot localized for English"}));
}

TEST_F(LocalizationFlowTest, LookupFallsBackToTheDefaultLanguage) {
  LocalizationManager& manager = StartGermanAndEnglish();
  ASSERT_TRUE(world.RunUntilVersionsChecked(2));

  // A text that is empty in the current language counts as missing and falls through to the
  // default. If the default is empty too, the result is an empty string, while a key found in
  // neither language gives no value at all.
  struct Case {
    const char* key;
    std::optional<std::string> value;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"greeting", "Hallo", {}},
      {"empty_in_german", "Fallback", {"empty_in_germannot localized for German"}},
      {"only_english", "Only English", {"only_englishnot localized for German"}},
      {"empty_everywhere",
       "",
       {"empty_everywherenot localized for German", "empty_everywherenot localized for English"}},
      {"missing",
       std::nullopt,
       {"missingnot localized for German", "missingnot localized for English"}},
  };
  for (const Case& c : cases) {
    // Clearing the log for each key lets the warnings be compared as a complete list, so an extra
    // or a missing one fails the test.
    world.log->Clear();
    EXPECT_EQ(manager.GetLocalizedValue(c.key), c.value) << c.key;
    EXPECT_EQ(world.log->Messages(platform::LogLevel::Warning), c.warnings) << c.key;
  }
}

// The device language is supported and equals the default, so the file fills both dictionaries.
// That gives two version checks and two reloads for a single language.
TEST_F(LocalizationFlowTest, SystemLanguageEqualToTheDefaultLoadsOneFileTwice) {
  world.device.language = SystemLanguage::English;
  LocalizationManager& manager = StartGermanAndEnglish();
  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  world.Settle();

  EXPECT_EQ(manager.languageIndex, 0);
  EXPECT_EQ(manager.localizedText, manager.defaultLocalizedText);
  EXPECT_EQ(world.reloads, 2);
  EXPECT_EQ(manager.GetLocalizedValue("only_english"), "Only English");
  EXPECT_EQ(world.StoredText("english.json"), kEnglish);
}

TEST_F(LocalizationFlowTest, LanguageStepsWrapAndChoosingByNameShowsTheName) {
  world.device.language = SystemLanguage::Romanian;
  LocalizationManager& manager =
      world.AddManager({SystemLanguage::English, SystemLanguage::German, SystemLanguage::Romanian},
                       SystemLanguage::English);
  std::vector<std::string> buttonTexts;
  manager.changeButtonText.Add([&](std::string text) { buttonTexts.push_back(text); });
  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  EXPECT_EQ(manager.localizedText.at("greeting"), "Salut");

  // Without a name the manager steps to the next language. Romanian is index 2, the last of three,
  // so the step wraps to 0.
  manager.ChangeLanguage();
  // The awaited counts run on from the start: 2 checks for the first load, then one more per
  // change, since a change leaves the default language loaded.
  ASSERT_TRUE(world.RunUntilVersionsChecked(3));
  EXPECT_EQ(manager.languageIndex, 0);
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hello");

  manager.ChangeLanguage("german");
  ASSERT_TRUE(world.RunUntilVersionsChecked(4));
  EXPECT_EQ(manager.languageIndex, 1);
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(manager.defaultLocalizedText.at("greeting"), "Hello");

  // A name that is no supported language changes nothing.
  manager.ChangeLanguage("klingon");
  world.Settle();
  EXPECT_EQ(manager.languageIndex, 1);
  // Still the 4 local version lines from before, so the unknown name did not even start a load.
  EXPECT_EQ(world.CountLines("Local Version of Language file <"), 4);
  EXPECT_TRUE(
      world.log->Contains(platform::LogLevel::Warning, "klingon is not a supported language"));

  // A step shows the language's own name, but a choice by name shows the text as it was passed in,
  // hence the small "german". The rejected name leaves no entry.
  EXPECT_EQ(buttonTexts, (std::vector<std::string>{"Romanian", "English", "german"}));
  EXPECT_EQ(world.reloads, 4);
}

// One way for a refresh to go wrong, and the error it must log.
struct FailedRefresh {
  const char* name;
  // Empty when the server answers normally and the body itself is what is wrong.
  std::optional<Fault> fault;
  std::string body;
  // Part of the error line; the test waits for it as the sign that the refresh has failed.
  const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, failures would print the parameter as raw bytes.
void PrintTo(const FailedRefresh& refresh, std::ostream* out) { *out << refresh.name; }

class FailedRefreshTest : public LocalizationFlowTest,
                          public testing::WithParamInterface<FailedRefresh> {};

// Version 4 against the stored 1 forces a download, and the fault hits only the language file, so
// the version check itself succeeds. The stored pair must come out unchanged, text and version
// together: a version raised without its text would stop later runs from fetching the update.
TEST_P(FailedRefreshTest, LeavesTheStoredPairLoadable) {
  world.Store("german.json", kGerman);
  world.Store("german.json.version", "1");
  world.ServeLanguage("german.json", GetParam().body, 4);
  if (GetParam().fault) world.server().SetFault("/LanguageData/german.json", *GetParam().fault);
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntil(
      [&] { return world.log->Contains(platform::LogLevel::Error, GetParam().logged); }));
  world.Settle();

  EXPECT_EQ(world.StoredText("german.json"), kGerman);
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
  EXPECT_FALSE(HasDownloadLeftovers(world.persistent / "LanguageData"));
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(manager.localVersion, 1);
  // The two loads from the start and no third, because a failed refresh must not reload.
  EXPECT_EQ(world.reloads, 2);
}

// The first three cases serve a valid German text, so the fault alone makes them fail; the last
// one delivers its body intact but it is no language file. The generator turns the names into test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedRefreshTest,
    testing::Values(FailedRefresh{"ServerError", Fault::Status(500), kGerman, "Enountered error: "},
                    FailedRefresh{"CutBody", Fault::CutAfter(10), kGerman, "Enountered error: "},
                    FailedRefresh{"Dropped", Fault::Drop(), kGerman, "Enountered error: "},
                    FailedRefresh{"NotALanguageFile", std::nullopt, "<html>busy</html>",
                                  "is not a language file"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the server out of reach, nothing can replace the broken file in this run. The manager must
// become ready all the same, and lookups are answered from the default language.
TEST_F(LocalizationFlowTest, UnreadableStoredFileStillEndsReadyAndIsSeededAgainNextRun) {
  world.Store("german.json", "{ not json");
  world.Store("german.json.version", "1");
  Orvanta::SceneManagement::SceneUtilities::serverPath = "http://127.0.0.1:1";
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  world.Settle();
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_EQ(world.reloads, 2);
  EXPECT_TRUE(manager.localizedText.empty());
  EXPECT_EQ(manager.GetLocalizedValue("greeting"), "Hello");
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Error,
                                  "Language file german.json is not a language file"));
  // Removing the version file marks the pair as incomplete, and a pair without its version is
  // seeded afresh on the next start.
  EXPECT_FALSE(std::filesystem::exists(world.Stored("german.json.version")));

  world.DestroyEngine();
  LocalizationManager& next = StartGermanAndEnglish();
  // The log carries over from the first run, so 4 lines mean that both checks of the second run
  // are done.
  ASSERT_TRUE(
      world.RunUntil([&] { return world.CountLines("Remote Version of Language file <") == 4; }));
  EXPECT_EQ(next.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
}

TEST_F(LocalizationFlowTest, UnreadableStoredFileIsReplacedByTheServerCopyInTheSameRun) {
  // Valid JSON, but an array and no language file, so it must be rejected like text that does not
  // parse.
  world.Store("german.json", "[]");
  world.Store("german.json.version", "1");
  LocalizationManager& manager = StartGermanAndEnglish();

  // The served version equals the stored 1, so a plain comparison would download nothing. The
  // third reload shows that the version of an unreadable file no longer counts.
  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 3; }));
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(world.StoredText("german.json"), kGerman);
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
}

TEST_F(LocalizationFlowTest, RepeatedKeyKeepsItsFirstText) {
  // The stored version 1 equals the served one, so no download replaces this text before it is
  // checked.
  world.Store("german.json",
              LanguageJson("German", {{"greeting", "Erster"}, {"greeting", "Zweiter"}}));
  world.Store("german.json.version", "1");
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntilVersionsChecked(2));
  EXPECT_EQ(manager.localizedText.at("greeting"), "Erster");
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Warning,
                                  "names the key \"greeting\" more than once"));
}

TEST_F(LocalizationFlowTest, VersionTextThatIsNoNumber) {
  // Stored: counts as unknown, so the server copy replaces the pair.
  world.Store("german.json", kGerman);
  world.Store("german.json.version", "one");
  // Served: no update follows.
  world.Serve("english.json.version", "2a");
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 3; }));
  world.Settle();
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
  EXPECT_EQ(manager.localVersion, 1);
  EXPECT_EQ(manager.remoteVersionDefault, -1);
  EXPECT_EQ(world.ServerRequests("english.json"), 0u);
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Warning,
                                  "Local version of german.json.version is not a number"));
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Error,
                                  "Remote version of english.json is not a number"));
}

TEST_F(LocalizationFlowTest, AServedVersionWithAByteOrderMarkStillUpdates) {
  const std::string newer = LanguageJson("German", {{"greeting", "Servus"}});
  world.Serve("german.json", newer);
  // The literal is split because a hex escape takes in all hex digits that follow: written in one
  // piece, the 3 would become part of the last escape.
  world.Serve("german.json.version",
              "\xEF\xBB\xBF"
              "3\r\n");
  LocalizationManager& manager = StartGermanAndEnglish();

  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 3; }));
  world.Settle();
  EXPECT_EQ(manager.localizedText.at("greeting"), "Servus");
  // The number alone is stored, without the byte order mark and the line end it was served with.
  EXPECT_EQ(world.StoredText("german.json.version"), "3");
}

// A language text without its version file is not trusted, even though it could be read: the old
// text is overwritten by the shipped one, so that text and version belong together again.
TEST_F(LocalizationFlowTest, MissingStoredVersionFileSeedsBothFilesAfresh) {
  world.Store("german.json", LanguageJson("German", {{"greeting", "Veraltet"}}));
  LocalizationManager& manager = StartGermanAndEnglish();
  ASSERT_TRUE(world.RunUntilVersionsChecked(2));

  EXPECT_EQ(world.StoredText("german.json"), kGerman);
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
}

TEST_F(LocalizationFlowTest, MissingShippedFileSeedsNothingAndTheServerCopyFillsIn) {
  // The shipped version file stays behind. It must not be seeded alone, or the stored version 1
  // would equal the server's and the missing text would never be fetched.
  std::filesystem::remove(world.shipped / "LanguageData" / "german.json");
  LocalizationManager& manager = StartGermanAndEnglish();

  // The load of the missing German file still counts as a reload, so the third one is the server
  // copy.
  ASSERT_TRUE(world.RunUntil([&] { return world.reloads == 3; }));
  EXPECT_TRUE(
      world.log->Contains(platform::LogLevel::Error, "could not be read; nothing was seeded"));
  EXPECT_TRUE(world.log->Contains(platform::LogLevel::Error,
                                  "no language data file found. Even though it was checked for"));
  EXPECT_EQ(manager.localizedText.at("greeting"), "Hallo");
  EXPECT_EQ(world.StoredText("german.json.version"), "1");
}

TEST_F(LocalizationFlowTest, OnlyTheFirstManagerLivesAndAcrossScenes) {
  LocalizationManager& first = StartGermanAndEnglish();
  engine::Engine& engine = world.Engine();
  engine::GameObject& second = engine.CreateGameObject("Second");
  second.AddComponent<LocalizationManager>();
  // The second object is destroyed within the next tick, so from then on it may only be asked
  // about through this Ref.
  engine::Ref<engine::GameObject> secondRef(&second);
  engine.Tick(1.0 / 60);

  EXPECT_FALSE(secondRef);
  EXPECT_EQ(LocalizationManager::instance, &first);
  // The surviving manager sits in the persistent scene, which keeps it across scene changes.
  EXPECT_EQ(first.gameObject().scene(), &engine.scenes().persistentScene());
  world.DestroyEngine();
  // The static pointer must be cleared along with the engine; otherwise a manager in the next
  // engine would take itself for a second one.
  EXPECT_EQ(LocalizationManager::instance, nullptr);
}

}  // namespace
}  // namespace localization_test
