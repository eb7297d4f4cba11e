// Changes of the registry and how they are written through to the settings store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "registry_world.h"

namespace registry_test {
namespace {

using platform::LogLevel;
using ::testing::ElementsAre;

using UpdateRegistry = RegistryWorld;

// One call has three effects: the reference is held in memory, its description is stored under the
// bundle's own key, and the full key list is stored under the fixed key. The lookup returns the
// very same shared reference, not a copy.
TEST_F(UpdateRegistry, ABundleIsRegisteredStoredAndListed) {
  auto first = std::make_shared<AssetBundleRef>(Bundle("content/m/a"));
  AssetBundleManager::AddBundleContainer("content/m/a", first);
  AssetBundleManager::AddBundleContainer("content/m/b",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/b")));

  EXPECT_EQ(AssetBundleManager::GetBundleByKey("content/m/a"), first);
  EXPECT_THAT(AssetBundleManager::bundleKeys, ElementsAre("content/m/a", "content/m/b"));
  EXPECT_THAT(*StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY),
              ElementsAre("content/m/a", "content/m/b"));
  EXPECT_EQ(AsJson(*Stored<SerializedBundleInfo>("content/m/a")), AsJson(Bundle("content/m/a")));
  // The line is logged after the key has joined the list, so the new key already appears at the
  // end of the keys it prints.
  EXPECT_TRUE(
      log->Contains(LogLevel::Info,
                    "<color=orange>AssetBundleRef content/m/b added to Asset Bundle Manager.\n"
                    "bundleKeys contains: content/m/a, content/m/b</color>"));
}

// The two hashes differ only to show which registration won. The second call logs an Error and
// changes neither the held reference, nor the stored record, nor the list, unlike a dataset, which
// is replaced when added again.
TEST_F(UpdateRegistry, AKeyRegisteredTwiceKeepsTheFirstReference) {
  auto first =
      std::make_shared<AssetBundleRef>(Bundle("content/m/a", "11111111111111111111111111111111"));
  AssetBundleManager::AddBundleContainer("content/m/a", first);
  AssetBundleManager::AddBundleContainer(
      "content/m/a",
      std::make_shared<AssetBundleRef>(Bundle("content/m/a", "22222222222222222222222222222222")));

  EXPECT_EQ(AssetBundleManager::GetBundleByKey("content/m/a"), first);
  EXPECT_EQ(Stored<SerializedBundleInfo>("content/m/a")->assetBundleHash,
            "11111111111111111111111111111111");
  EXPECT_THAT(AssetBundleManager::bundleKeys, ElementsAre("content/m/a"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "AssetBundleRef content/m/a is already registered"));
}

// Removal drops the key from the map and from bundleKeys but writes nothing. The stored list and
// entry still name the bundle, so a load after a restart at this point would bring it back.
TEST_F(UpdateRegistry, RemovingABundleChangesTheMemoryOnly) {
  AssetBundleManager::AddBundleContainer("content/m/a",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/a")));
  AssetBundleManager::AddBundleContainer("content/m/b",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/b")));

  AssetBundleManager::RemoveBundleContainer("content/m/a");

  EXPECT_EQ(AssetBundleManager::GetBundleByKey("content/m/a"), nullptr);
  EXPECT_THAT(AssetBundleManager::bundleKeys, ElementsAre("content/m/b"));
  EXPECT_THAT(*StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY),
              ElementsAre("content/m/a", "content/m/b"));
  EXPECT_TRUE(store.HasKey("content/m/a"));

  // Registered again, it comes after the others.
  AssetBundleManager::AddBundleContainer("content/m/a",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/a")));
  // Each registration stores the whole list from memory over the old one. Appending to the stored
  // "a, b" would have given "a, b, a"; writing the list in memory gives "b, a".
  EXPECT_THAT(*StoredList(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY),
              ElementsAre("content/m/b", "content/m/a"));
}

// Replacing a dataset leaves two different orders. The map removes and adds the entry, so
// "magazine" moves behind "poster", while datasetKeys is left alone and keeps "magazine" first.
// Code that walks both must not pair them by position.
TEST_F(UpdateRegistry, ADatasetAddedAgainIsReplacedWithoutASecondListEntry) {
  AssetBundleManager::AddDataSetInfoContainer("magazine", Dataset("Magazine", "Old title"));
  AssetBundleManager::AddDataSetInfoContainer("poster", Dataset("Poster"));
  // The first two additions announce their keys. Clearing the log lets the check below show that a
  // replacement makes no such announcement.
  log->Clear();

  AssetBundleManager::AddDataSetInfoContainer("magazine", Dataset("Magazine", "New title"));

  const DataSetInfo* held = AssetBundleManager::GetDataSetInfoByKey("magazine");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->title, "New title");
  EXPECT_EQ(Stored<DataSetInfo>("magazine")->title, "New title");
  EXPECT_THAT(AssetBundleManager::datasetInfoContainers->Keys(), ElementsAre("poster", "magazine"))
      << "the old entry is removed and the new one added";
  EXPECT_THAT(AssetBundleManager::datasetKeys, ElementsAre("magazine", "poster"));
  EXPECT_THAT(*StoredList(AssetBundleManager::DATASET_MANAGER_KEY),
              ElementsAre("magazine", "poster"));
  EXPECT_FALSE(log->Contains("added to Dataset Manager"));

  // Loading after a restart takes the title from the store, which shows that the replacement was
  // written through and not only held in memory.
  Restart();
  AssetBundleManager::LoadLocals();
  EXPECT_EQ(AssetBundleManager::GetDataSetInfoByKey("magazine")->title, "New title");
}

// The second dataset is the one checked, because only then can the printed list show the earlier
// key beside the new one.
TEST_F(UpdateRegistry, TheFirstDatasetOfAKeyIsAnnouncedWithTheWholeList) {
  AssetBundleManager::AddDataSetInfoContainer("magazine", Dataset("Magazine"));
  AssetBundleManager::AddDataSetInfoContainer("poster", Dataset("Poster"));
  EXPECT_TRUE(log->Contains(LogLevel::Info,
                            "<color=yellow>Dataset key poster added to Dataset Manager.\n"
                            "datasetKeys contains: magazine, poster</color>"));
}

TEST_F(UpdateRegistry, TheStartUpDocumentIsHeldAndStored) {
  AssetBundleManager::UpdateInit({.minVersion = "2.0", .pathsToLoadedDatasets = {"magazine"}});
  ASSERT_TRUE(AssetBundleManager::initFile.has_value());
  EXPECT_EQ(AssetBundleManager::initFile->minVersion, "2.0");
  EXPECT_THAT(Stored<InitFile>(AssetBundleManager::INIT_FILE_KEY)->pathsToLoadedDatasets,
              ElementsAre("magazine"));
}

// UpdateNews without an argument writes the held record back to the store. That is how a change
// made directly on newsFile, such as setting shown, lasts beyond the current run.
TEST_F(UpdateRegistry, NewsWithoutARecordReStoresTheHeldNewsAfterItWasShown) {
  AssetBundleManager::UpdateNews(NewsFile{.version = 4, .title = "Spring"});
  // This assignment touches only the copy in memory. Without the UpdateNews call after it, the
  // restart would bring back the record with shown still false.
  AssetBundleManager::newsFile->shown = true;
  AssetBundleManager::UpdateNews();

  Restart();
  AssetBundleManager::LoadLocals();
  ASSERT_TRUE(AssetBundleManager::newsFile.has_value());
  EXPECT_EQ(AssetBundleManager::newsFile->title, "Spring");
  EXPECT_TRUE(AssetBundleManager::newsFile->shown);
}

TEST_F(UpdateRegistry, NewsWithoutARecordAndWithoutHeldNewsStoresNothing) {
  // The record goes straight into the store and no load follows, so the registry holds no news
  // when UpdateNews is called. The call must then leave the stored text alone and not overwrite it
  // with a blank record.
  Put(AssetBundleManager::NEWS_FILE_KEY, NewsFile{.version = 2, .title = "Earlier"});
  const std::string before = store.GetString(AssetBundleManager::NEWS_FILE_KEY);

  AssetBundleManager::UpdateNews();
  EXPECT_EQ(store.GetString(AssetBundleManager::NEWS_FILE_KEY), before);

  Restart();
  AssetBundleManager::LoadLocals();
  ASSERT_TRUE(AssetBundleManager::newsFile.has_value());
  EXPECT_EQ(AssetBundleManager::newsFile->title, "Earlier");
}

// Every kind of change runs with debugEnabled off. The stored start-up document sets localsLoaded,
// so the final LoadLocals takes the path that would otherwise warn that the data is already
// loaded.
TEST_F(UpdateRegistry, WithoutADebugFlagChangesAndASecondLoadWriteNoLogLines) {
  SceneUtilities::debugEnabled = false;
  AssetBundleManager::AddBundleContainer("content/m/a",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/a")));
  AssetBundleManager::AddDataSetInfoContainer("d", Dataset("D"));
  AssetBundleManager::UpdateInit({});
  AssetBundleManager::UpdateNews(NewsFile{});
  AssetBundleManager::LoadLocals();
  AssetBundleManager::LoadLocals();

  ASSERT_TRUE(AssetBundleManager::localsLoaded);
  // GoogleTest evaluates the streamed message only when the check fails, so front() is never
  // called on an empty list of records.
  EXPECT_TRUE(log->Records().empty()) << log->Records().front().message;
}

// The registry sets values in the store but leaves saving to its caller. Code that changes the
// registry and needs the change to be saved must ask the store for that itself.
TEST_F(UpdateRegistry, TheRegistryNeverSavesTheStoreItself) {
  AssetBundleManager::AddBundleContainer("content/m/a",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/a")));
  AssetBundleManager::AddDataSetInfoContainer("d", Dataset("D"));
  AssetBundleManager::UpdateInit({});
  AssetBundleManager::UpdateNews(NewsFile{});
  AssetBundleManager::LoadLocals();
  EXPECT_EQ(store.SaveCount(), 0);
}

// Each field first gets a value that differs from its reset state, since the checks at the end
// would otherwise pass without any reset. A class-wide field added to the registry later needs a
// line in both halves of this test.
TEST_F(UpdateRegistry, ResettingForTestsEmptiesEveryClassWideField) {
  AssetBundleManager::AddBundleContainer("content/m/a",
                                         std::make_shared<AssetBundleRef>(Bundle("content/m/a")));
  AssetBundleManager::AddDataSetInfoContainer("d", Dataset("D"));
  AssetBundleManager::UpdateInit({});
  AssetBundleManager::UpdateNews(NewsFile{});
  AssetBundleManager::LoadLocals();
  AssetBundleManager::serverPath = "http://127.0.0.1:9";
  AssetBundleManager::mainManifest = std::make_shared<bundles::AssetBundleManifest>();
  // This confirms that the flag really was set, so finding it false afterwards is the work of
  // ResetForTests.
  ASSERT_TRUE(AssetBundleManager::localsLoaded);

  AssetBundleManager::ResetForTests();

  EXPECT_FALSE(AssetBundleManager::localsLoaded);
  EXPECT_FALSE(AssetBundleManager::assetBundleRefs.has_value());
  EXPECT_FALSE(AssetBundleManager::datasetInfoContainers.has_value());
  EXPECT_TRUE(AssetBundleManager::bundleKeys.empty());
  EXPECT_TRUE(AssetBundleManager::datasetKeys.empty());
  EXPECT_TRUE(AssetBundleManager::serverPath.empty());
  EXPECT_EQ(AssetBundleManager::mainManifest, nullptr);
  EXPECT_FALSE(AssetBundleManager::initFile.has_value());
  EXPECT_FALSE(AssetBundleManager::newsFile.has_value());
}

}  // namespace
}  // namespace registry_test
