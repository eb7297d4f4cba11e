// Loading the registry from the settings store at start-up, and what it skips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "registry_world.h"

namespace registry_test {
namespace {

using platform::LogLevel;
using ::testing::ElementsAre;
using StringList = std::vector<std::string>;

using LoadRegistry = RegistryWorld;

// An absent map differs from an empty one here. After a load that finds no stored list, both maps
// stay without a value, yet the two lookups still return nullptr, so a caller can ask for a key
// without first checking that the map exists.
TEST_F(LoadRegistry, TheFirstStartEverFindsNothingAndKeepsTheMapsAbsent) {
  AssetBundleManager::LoadLocals();

  EXPECT_FALSE(AssetBundleManager::localsLoaded);
  EXPECT_TRUE(AssetBundleManager::bundleKeys.empty());
  EXPECT_TRUE(AssetBundleManager::datasetKeys.empty());
  EXPECT_FALSE(AssetBundleManager::assetBundleRefs.has_value());
  EXPECT_FALSE(AssetBundleManager::datasetInfoContainers.has_value());
  EXPECT_FALSE(AssetBundleManager::initFile.has_value());
  EXPECT_FALSE(AssetBundleManager::newsFile.has_value());
  EXPECT_EQ(AssetBundleManager::GetBundleByKey("content/magazine/cover"), nullptr);
  EXPECT_EQ(AssetBundleManager::GetDataSetInfoByKey("magazine"), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Info, "No key for AssetBundlesManager"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "No key for DatasetManager"));
  EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
  // Loading rewrites a stored list when it drops keys. With no list found there is nothing to
  // rewrite, so the store must not gain so much as an empty list.
  EXPECT_TRUE(store.Keys().empty()) << "nothing is written when nothing was stored";
}

// Both kinds of key are registered in reverse alphabetical order, for example "zeta" before
// "alpha". A load that sorted its keys, or kept them in a sorted map, would return them the other
// way round and fail the ElementsAre checks.
TEST_F(LoadRegistry, ARestartFindsWhatTheLastRunRegisteredInRegistrationOrder) {
  AssetBundleManager::AddBundleContainer("content/b/two",
                                         std::make_shared<AssetBundleRef>(Bundle("content/b/two")));
  AssetBundleManager::AddBundleContainer("content/a/one",
                                         std::make_shared<AssetBundleRef>(Bundle("content/a/one")));
  AssetBundleManager::AddDataSetInfoContainer("zeta", Dataset("Zeta"));
  AssetBundleManager::AddDataSetInfoContainer("alpha", Dataset("Alpha"));
  AssetBundleManager::UpdateInit({.minVersion = "1.2", .pathsToAllDatasets = {"zeta", "alpha"}});
  AssetBundleManager::UpdateNews(NewsFile{.version = 3, .title = "News", .shown = true});

  Restart();
  // The registrations above log their own "added to" lines. Clearing them here makes the later
  // check for the absence of such lines speak about the load alone.
  log->Clear();
  AssetBundleManager::LoadLocals();

  EXPECT_TRUE(AssetBundleManager::localsLoaded);
  EXPECT_THAT(AssetBundleManager::bundleKeys, ElementsAre("content/b/two", "content/a/one"));
  EXPECT_THAT(AssetBundleManager::datasetKeys, ElementsAre("zeta", "alpha"));
  EXPECT_THAT(AssetBundleManager::assetBundleRefs->Keys(),
              ElementsAre("content/b/two", "content/a/one"));
  std::shared_ptr<AssetBundleRef> two = AssetBundleManager::GetBundleByKey("content/b/two");
  ASSERT_NE(two, nullptr);
  // The status tells a reference rebuilt from the settings store apart by its origin. Only the
  // bundle's description comes back this way; the loaded asset bundle itself is not stored, so
  // cachedInfo.assetBundle is still null below.
  EXPECT_EQ(two->infoStatus, InfoStatus::Loaded_Locally);
  ASSERT_TRUE(two->bundleInfo.has_value());
  EXPECT_EQ(AsJson(*two->bundleInfo), AsJson(Bundle("content/b/two")));
  EXPECT_EQ(two->cachedInfo.assetBundle, nullptr);
  const DataSetInfo* alpha = AssetBundleManager::GetDataSetInfoByKey("alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(AsJson(*alpha), AsJson(Dataset("Alpha")));
  ASSERT_TRUE(AssetBundleManager::initFile.has_value());
  EXPECT_THAT(AssetBundleManager::initFile->pathsToAllDatasets, ElementsAre("zeta", "alpha"));
  ASSERT_TRUE(AssetBundleManager::newsFile.has_value());
  EXPECT_EQ(AssetBundleManager::newsFile->version, 3);
  EXPECT_TRUE(AssetBundleManager::newsFile->shown);
  EXPECT_TRUE(log->Contains(
      LogLevel::Info, "Found key for AssetBundlesManager. Attempting to get list of scene keys"));
  EXPECT_TRUE(log->Contains(
      LogLevel::Info, "Found key for DatasetManager. Attempting to get list of dataset keys"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Attempting to get DataSetInfo for key alpha"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Got local InitFile"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "Got local NewsFile"));
  EXPECT_FALSE(log->Contains("added to Asset Bundle Manager")) << "loaded keys are already listed";
  EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
  EXPECT_TRUE(log->Messages(LogLevel::Warning).empty());
}

// The start-up document alone decides localsLoaded: it is the only entry stored here, with neither
// key list present, and the flag still becomes true. From then on LoadLocals returns after one
// warning and reads nothing more.
TEST_F(LoadRegistry, OnceAStartUpDocumentWasFoundALaterLoadOnlyWarns) {
  Put(AssetBundleManager::INIT_FILE_KEY, InitFile{.minVersion = "1"});
  AssetBundleManager::LoadLocals();
  ASSERT_TRUE(AssetBundleManager::localsLoaded);

  // These entries are complete and readable, and they arrive after the first load. If "late"
  // turned up in the registry, the second call must have read the store again.
  Put(AssetBundleManager::DATASET_MANAGER_KEY, StringList{"late"});
  Put("late", Dataset("Late"));
  log->Clear();
  AssetBundleManager::LoadLocals();

  EXPECT_TRUE(AssetBundleManager::datasetKeys.empty());
  EXPECT_EQ(AssetBundleManager::GetDataSetInfoByKey("late"), nullptr);
  EXPECT_THAT(log->Messages(LogLevel::Warning),
              ElementsAre("Local SceneInfoContainers already loaded"));
  // A single record means the second call stopped at the warning. Reading on would have added at
  // least an Info line about the dataset list that is now stored.
  EXPECT_EQ(log->Records().size(), 1u);
}

// This is the counterpart of the previous test. Without a start-up document localsLoaded stays
// false even when other entries are found, so each call goes through the store again and picks up
// what was added in between.
TEST_F(LoadRegistry, WithoutAStoredStartUpDocumentALaterLoadReadsEverythingAgain) {
  AssetBundleManager::LoadLocals();
  ASSERT_FALSE(AssetBundleManager::localsLoaded);

  Put(AssetBundleManager::DATASET_MANAGER_KEY, StringList{"late"});
  Put("late", Dataset("Late"));
  AssetBundleManager::LoadLocals();

  // Finding a dataset list does not set the flag, so yet another call would read the store once
  // more.
  EXPECT_FALSE(AssetBundleManager::localsLoaded);
  EXPECT_THAT(AssetBundleManager::datasetKeys, ElementsAre("late"));
  EXPECT_NE(AssetBundleManager::GetDataSetInfoByKey("late"), nullptr);
}

// A stored bundle entry that cannot be used, listed between two good ones.
struct UnusableBundleEntry {
  // Names the case in failure output, and with its spaces and punctuation removed it also becomes
  // part of the test's name, so it must stay unique after that removal.
  const char* what;
  // Puts the unusable entry under the given key, or writes nothing at all for the case where the
  // entry is missing.
  std::function<void(platform::SettingsStore&, const std::string& key)> store;
  LogLevel level;
  std::string logLine;  // with "KEY" for the entry's key
  // GoogleTest finds this friend through argument-dependent lookup and prints the short
  // description in place of the struct's raw bytes.
  friend void PrintTo(const UnusableBundleEntry& entry, std::ostream* out) { *out << entry.what; }
};

class SkippedBundleEntry : public RegistryWorld,
                           public ::testing::WithParamInterface<UnusableBundleEntry> {};

// The bad key stands between two good ones, so the presence of the last key shows that the load
// carries on after a skip. Dropping a key changes both the list in memory and the stored list, but
// not the entry stored under that key.
TEST_P(SkippedBundleEntry, IsDroppedFromTheListWhileItsEntryStays) {
  const std::string bad = "content/magazine/bad";
  Put(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY,
      StringList{"content/magazine/first", bad, "content/magazine/last"});
  Put("content/magazine/first", Bundle("content/magazine/first"));
  Put("content/magazine/last", Bundle("content/magazine/last"));
  GetParam().store(store, bad);
  // The raw text is copied before the load, so that it can be compared afterwards. In the
  // "missing" case there is no entry, the optional stays empty and the comparison is left out.
  const std::optional<std::string> badEntry =
      store.HasKey(bad) ? std::optional(store.GetString(bad)) : std::nullopt;

  AssetBundleManager::LoadLocals();

  EXPECT_THAT(AssetBundleManager::bundleKeys,
              ElementsAre("content/magazine/first", "content/magazine/last"));
  EXPECT_THAT(*StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY),
              ElementsAre("content/magazine/first", "content/magazine/last"));
  EXPECT_EQ(AssetBundleManager::GetBundleByKey(bad), nullptr);
  EXPECT_NE(AssetBundleManager::GetBundleByKey("content/magazine/last"), nullptr);
  if (badEntry) {
    EXPECT_EQ(store.GetString(bad), *badEntry) << "the entry itself is never removed";
  }
  std::string expected = GetParam().logLine;
  // Only the first "KEY" is replaced, so "No key for KEY" becomes "No key for
  // content/magazine/bad". Each logLine has to contain the marker, because find would otherwise
  // return npos and replace would throw std::out_of_range.
  expected.replace(expected.find("KEY"), 3, bad);
  EXPECT_TRUE(log->Contains(GetParam().level, expected)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    LoadRegistry, SkippedBundleEntry,
    ::testing::Values(
        UnusableBundleEntry{"missing", [](platform::SettingsStore&, const std::string&) {},
                            LogLevel::Warning, "No key for KEY"},
        UnusableBundleEntry{"not Base64",
                            [](platform::SettingsStore& s, const std::string& key) {
                              // Spaces and the exclamation mark lie outside the Base64 alphabet,
                              // so this text fails before any record can be read from it.
                              s.SetString(key, "not Base64 at all!");
                            },
                            LogLevel::Error,
                            "Stored entry KEY could not be decoded: The stored text is not Base64"},
        UnusableBundleEntry{"another record's bytes",
                            [](platform::SettingsStore& s, const std::string& key) {
                              // This entry is a properly written record of the wrong type, so it
                              // gets past the text decoding and fails as a bundle record. The
                              // expected line stops after the colon and leaves the exact reason
                              // open.
                              PutRecord(s, key, Dataset("x"));
                            },
                            LogLevel::Error, "Stored entry KEY could not be decoded: "},
        UnusableBundleEntry{"empty hash",
                            [](platform::SettingsStore& s, const std::string& key) {
                              PutRecord(s, key, Bundle(key, ""));
                            },
                            LogLevel::Info,
                            "KEY does not contain one of the required parameters. Will not add to "
                            "scenes dictionary."},
        UnusableBundleEntry{"empty bundle path",
                            [](platform::SettingsStore& s, const std::string& key) {
                              // The entry starts as a usable bundle and loses one required path.
                              // It still decodes, so it is refused by the check of its values,
                              // which logs at Info level and not as a decoding error.
                              SerializedBundleInfo info = Bundle(key);
                              info.pathToBundle.clear();
                              PutRecord(s, key, info);
                            },
                            LogLevel::Info, "KEY does not contain one of the required parameters."},
        UnusableBundleEntry{"empty server path",
                            [](platform::SettingsStore& s, const std::string& key) {
                              SerializedBundleInfo info = Bundle(key);
                              info.pathToServer.clear();
                              PutRecord(s, key, info);
                            },
                            LogLevel::Info,
                            "KEY does not contain one of the required parameters."}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "not
      // Base64" becomes "notBase64". The cast matters because std::isalnum has undefined behaviour
      // for negative char values.
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

// One broken entry produces two lines: an Error with the decoding reason, then the same Warning a
// missing entry gets. The map exists afterwards although it is empty, because its presence depends
// on finding the list, not on any key surviving.
TEST_F(LoadRegistry, AnUndecodableEntryAlsoWarnsLikeAMissingOne) {
  Put(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY, StringList{"content/m/broken"});
  store.SetString("content/m/broken", "@@@");
  AssetBundleManager::LoadLocals();
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No key for content/m/broken"));
  EXPECT_TRUE(AssetBundleManager::bundleKeys.empty());
  EXPECT_TRUE(AssetBundleManager::assetBundleRefs.has_value()) << "the stored list was found";
}

TEST_F(LoadRegistry, ADatasetWithoutAReadableEntryIsDroppedFromTheList) {
  // The two unusable keys are neighbours, so a loop that removed one key and then stepped over the
  // next would leave "garbled" in the list.
  Put(AssetBundleManager::DATASET_MANAGER_KEY, StringList{"kept", "missing", "garbled", "other"});
  Put("kept", Dataset("Kept"));
  // The text is valid serializer output, only for a list of strings, so the failure comes from
  // reading it as a dataset.
  store.SetString("garbled", Serializer::SaveToString(StringList{"a list, not a dataset"}));
  Put("other", Dataset("Other"));

  AssetBundleManager::LoadLocals();

  EXPECT_THAT(AssetBundleManager::datasetKeys, ElementsAre("kept", "other"));
  EXPECT_THAT(*StoredList(AssetBundleManager::DATASET_MANAGER_KEY), ElementsAre("kept", "other"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No key for missing"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "No key for garbled"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Stored entry garbled could not be decoded: "));
  EXPECT_TRUE(store.HasKey("garbled"));
}

// A repeated key keeps its first position: a, b, a becomes a, b. The repeat is passed over
// quietly, without the "already registered" error that AddBundleContainer logs for a key it
// already holds.
TEST_F(LoadRegistry, AKeyListedTwiceIsLoadedOnce) {
  Put(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY,
      StringList{"content/m/a", "content/m/b", "content/m/a"});
  Put("content/m/a", Bundle("content/m/a"));
  Put("content/m/b", Bundle("content/m/b"));
  Put(AssetBundleManager::DATASET_MANAGER_KEY, StringList{"d", "d"});
  Put("d", Dataset("D"));

  AssetBundleManager::LoadLocals();

  EXPECT_THAT(AssetBundleManager::bundleKeys, ElementsAre("content/m/a", "content/m/b"));
  EXPECT_THAT(AssetBundleManager::datasetKeys, ElementsAre("d"));
  EXPECT_TRUE(log->Messages(LogLevel::Error).empty());
}

// Each fixed key gets an entry that cannot be read as its own type, two of them being well-formed
// records of another type. Every one is treated as absent, so the maps and documents stay without
// a value, and an Error line for each key gives the reason.
TEST_F(LoadRegistry, UndecodableFixedEntriesCountAsMissingWithTheReasonLogged) {
  store.SetString(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY, "%%%");
  Put(AssetBundleManager::DATASET_MANAGER_KEY, InitFile{});
  Put(AssetBundleManager::INIT_FILE_KEY, NewsFile{});
  store.SetString(AssetBundleManager::NEWS_FILE_KEY, "");

  AssetBundleManager::LoadLocals();

  // The key of the start-up document exists in the store, but only a document that decodes sets
  // the flag.
  EXPECT_FALSE(AssetBundleManager::localsLoaded);
  EXPECT_FALSE(AssetBundleManager::initFile.has_value());
  EXPECT_FALSE(AssetBundleManager::newsFile.has_value());
  EXPECT_FALSE(AssetBundleManager::assetBundleRefs.has_value());
  EXPECT_FALSE(AssetBundleManager::datasetInfoContainers.has_value());
  EXPECT_TRUE(log->Contains(LogLevel::Info, "No key for AssetBundlesManager"));
  EXPECT_TRUE(log->Contains(LogLevel::Info, "No key for DatasetManager"));
  EXPECT_FALSE(log->Contains("Got local"));
  for (std::string_view key :
       {AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY, AssetBundleManager::DATASET_MANAGER_KEY,
        AssetBundleManager::INIT_FILE_KEY, AssetBundleManager::NEWS_FILE_KEY})
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Stored entry " + std::string(key) + " could not be decoded: "))
        << key;
}

// Registration and loading apply different rules. AddBundleContainer stores and lists this bundle
// without complaint, while LoadLocals refuses it after the restart, so a bundle can be registered
// in one run and gone in the next.
TEST_F(LoadRegistry, ABundleEntryStoredWithAnEmptyHashIsDroppedAtTheNextStart) {
  AssetBundleManager::AddBundleContainer(
      "content/m/a", std::make_shared<AssetBundleRef>(Bundle("content/m/a", "")));
  EXPECT_THAT(*StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY),
              ElementsAre("content/m/a"));

  Restart();
  AssetBundleManager::LoadLocals();

  EXPECT_EQ(AssetBundleManager::GetBundleByKey("content/m/a"), nullptr);
  // The stored list is written back without its only key and remains as an empty list, while the
  // bundle's own entry is left in place.
  EXPECT_TRUE(StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY)->empty());
  EXPECT_TRUE(store.HasKey("content/m/a"));
}

// SceneUtilities::debugEnabled silences the Info and Warning lines but not the Errors. Of the two
// bad keys the missing one therefore logs nothing, and the garbled one logs its decoding error
// without the Warning that normally follows, which gives exactly one record.
TEST_F(LoadRegistry, WithoutADebugFlagTheLoadWritesOnlyTheDecodingErrors) {
  SceneUtilities::debugEnabled = false;
  Put(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY,
      StringList{"content/m/missing", "content/m/garbled"});
  store.SetString("content/m/garbled", "@@@");
  AssetBundleManager::LoadLocals();
  ASSERT_EQ(log->Records().size(), 1u);
  EXPECT_TRUE(
      log->Contains(LogLevel::Error, "Stored entry content/m/garbled could not be decoded: "));
}

// This is a plain TEST without the RegistryWorld fixture, so it sets up its own log capture and
// its own engine. Without a settings store both calls log an Error naming the method, and the
// dataset is still held in memory.
TEST(LoadRegistryWithoutStore, IsAnErrorThatLeavesTheRegistryEmpty) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  // The registry's fields are class-wide and outlive a single test, so they are emptied before the
  // test and again at its end; otherwise "d" would remain for whichever test runs next.
  AssetBundleManager::ResetForTests();
  engine::Engine engine;
  AssetBundleManager::LoadLocals();
  AssetBundleManager::AddDataSetInfoContainer("d", Dataset("D"));

  EXPECT_FALSE(AssetBundleManager::localsLoaded);
  EXPECT_NE(AssetBundleManager::GetDataSetInfoByKey("d"), nullptr)
      << "the registry still holds what it is given";
  EXPECT_TRUE(log->Contains(LogLevel::Error, "AssetBundleManager.LoadLocals: no settings store"));
  EXPECT_TRUE(log->Contains(LogLevel::Error,
                            "AssetBundleManager.AddDataSetInfoContainer: no settings store"));
  AssetBundleManager::ResetForTests();
}

}  // namespace
}  // namespace registry_test
