/*
 * Checks the command that prints a settings store as JSON, by its exit code and its two output
 * streams. A test fills an SQLite store in a temporary folder, through the registry or with raw
 * strings, closes it, and only then runs the command on the folder and parses what was printed.
 * The registry is static and shared, so the fixture resets it around each test, and its store
 * pointer is set only while the store is open.
 */
#include "app/store_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backends/store/sqlite_settings_store.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "support/temporary_folder.h"

namespace app {
namespace {

using namespace Orvanta::SceneManagement;

struct Printed {
  int exitCode = 0;
  std::string out;
  std::string err;
};

// Both streams are captured before the command runs and collected afterwards, whatever its exit
// code. GoogleTest allows one capture of a stream at a time, so one left open would break the next
// call.
Printed Dump(const std::filesystem::path& dataDir) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Printed printed;
  printed.exitCode = StoreDumpCommand(dataDir);
  printed.out = testing::internal::GetCapturedStdout();
  printed.err = testing::internal::GetCapturedStderr();
  return printed;
}

// A persistent storage folder whose settings store a run of the application filled.
class StoreDump : public ::testing::Test {
 protected:
  StoreDump() { AssetBundleManager::ResetForTests(); }
  ~StoreDump() override { AssetBundleManager::ResetForTests(); }

  // Runs `fill` with the registry kept in the folder's store, then closes the store (which saves
  // it).
  template <class Fill>
  void WriteStore(Fill fill) {
    platform::SqliteSettingsStore store(platform::SqliteSettingsStore::FileIn(folder.path()));
    ASSERT_TRUE(store.IsOpen()) << store.OpenError();
    // Registry calls inside `fill` write to this store. The pointer is cleared again before the
    // local store is destroyed, so the registry never points to a dead one.
    AssetBundleManager::settingsStore = &store;
    fill(store);
    AssetBundleManager::settingsStore = nullptr;
  }
  // For dumps that must succeed. Standard error has to be empty as well, which also holds for
  // stores with entries that cannot be decoded: those are reported inside the JSON and do not make
  // the command fail.
  nlohmann::json DumpedJson() {
    const Printed printed = Dump(folder.path());
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_TRUE(printed.err.empty()) << printed.err;
    return nlohmann::json::parse(printed.out);
  }

  testing_support::TemporaryFolder folder;
};

TEST_F(StoreDump, EveryKeyIsPrintedWithItsRecordDecoded) {
  WriteStore([](platform::SettingsStore& store) {
    AssetBundleManager::AddBundleContainer(
        "content/magazine/cover", std::make_shared<AssetBundleRef>(SerializedBundleInfo{
                                      .pathToBundle = "content/magazine/cover",
                                      .pathToServer = "http://127.0.0.1:9",
                                      .assetBundleHash = "0123456789abcdef0123456789abcdef",
                                      .fileSize = 256000}));
    DataSetInfo magazine{.datasetName = "Magazine", .title = "The Magazine"};
    magazine.dataset.targets.push_back(
        {.name = "Cover", .images = {{.path = "Images/cover.jpg", .size = 0.2f}}});
    AssetBundleManager::AddDataSetInfoContainer("magazine", magazine);
    AssetBundleManager::UpdateInit({.minVersion = "1.2", .pathsToAllDatasets = {"magazine"}});
    AssetBundleManager::UpdateNews(NewsFile{.version = 3, .title = "Spring", .shown = true});
    // Written straight to the store, as a plain map of counters and not through the registry.
    store.SetString("GuideElementsCounter",
                    Serializer::SaveToString(std::map<std::string, int>{{"Splash", 2}}));
  });

  const nlohmann::json dump = DumpedJson();

  ASSERT_TRUE(dump.is_object());
  // The bundle list and the dataset list, one bundle, one dataset, the start-up document, the news
  // and the counters make seven.
  EXPECT_EQ(dump.size(), 7u);
  EXPECT_EQ(dump["AssetBundlesManager"], nlohmann::json({"content/magazine/cover"}));
  EXPECT_EQ(dump["DatasetManager"], nlohmann::json({"magazine"}));
  EXPECT_EQ(dump["content/magazine/cover"]["assetBundleHash"], "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(dump["content/magazine/cover"]["fileSize"], 256000);
  // Never set above: an empty field is printed as an empty string and not left out.
  EXPECT_EQ(dump["content/magazine/cover"]["pathToImage"], "");
  EXPECT_EQ(dump["magazine"]["title"], "The Magazine");
  EXPECT_EQ(dump["magazine"]["dataset"]["targets"][0]["images"][0]["path"], "Images/cover.jpg");
  EXPECT_EQ(dump["InitFile"]["minVersion"], "1.2");
  EXPECT_EQ(dump["InitFile"]["pathsToAllDatasets"], nlohmann::json({"magazine"}));
  EXPECT_EQ(dump["NewsFile"]["title"], "Spring");
  EXPECT_EQ(dump["NewsFile"]["shown"], true);
  // The JSON library reads a list of pairs that start with a string as an object, so this is
  // {"Splash": 2} and not an array.
  EXPECT_EQ(dump["GuideElementsCounter"], nlohmann::json({{"Splash", 2}}));
}

TEST_F(StoreDump, EntriesThatDoNotDecodeSayWhy) {
  WriteStore([](platform::SettingsStore& store) {
    // Listing the two keys makes the dump expect bundle information under them. Without the list,
    // the reshaped entry would be shown as the dataset it holds.
    store.SetString("AssetBundlesManager", Serializer::SaveToString(std::vector<std::string>{
                                               "content/m/garbled", "content/m/reshaped"}));
    // Neither the spaces nor the exclamation mark belong to the Base64 alphabet.
    store.SetString("content/m/garbled", "not Base64!");
    // A dataset description where a bundle's information belongs.
    store.SetString("content/m/reshaped", Serializer::SaveToString(DataSetInfo{.title = "x"}));
    // Sound data of the wrong kind: this key has a fixed record type, so a start-up document is
    // refused here.
    store.SetString("NewsFile", Serializer::SaveToString(InitFile{}));
    store.SetString("junk", "plain text");
  });

  const nlohmann::json dump = DumpedJson();

  for (const char* key : {"content/m/garbled", "content/m/reshaped", "NewsFile", "junk"}) {
    ASSERT_TRUE(dump[key].is_object()) << key;
    // The reason is the only member, so no half-decoded fields are printed beside it.
    ASSERT_EQ(dump[key].size(), 1u) << key;
    EXPECT_FALSE(dump[key]["undecodable"].get<std::string>().empty()) << key;
  }
  EXPECT_EQ(dump["content/m/garbled"]["undecodable"].get<std::string>().rfind(
                "The stored text is not Base64", 0),
            0u)
      << dump["content/m/garbled"];
  EXPECT_EQ(dump["content/m/reshaped"]["undecodable"],
            "The data holds a DataSetInfo, not a SerializedBundleInfo");
  EXPECT_EQ(dump["NewsFile"]["undecodable"], "The data holds a InitFile, not a NewsFile");
  EXPECT_EQ(
      dump["junk"]["undecodable"].get<std::string>().rfind("The stored text is not Base64", 0), 0u);
}

TEST_F(StoreDump, AnEntryNoListNamesIsShownAsTheRecordItHolds) {
  // A bundle entry dropped from the list at a start stays in the store.
  WriteStore([](platform::SettingsStore& store) {
    // No list is stored at all, so the kind of record can only come from the stored data, which
    // names its own type.
    store.SetString(
        "content/m/dropped",
        Serializer::SaveToString(SerializedBundleInfo{.pathToBundle = "content/m/dropped"}));
    store.SetString("poster", Serializer::SaveToString(DataSetInfo{.title = "Poster"}));
  });

  const nlohmann::json dump = DumpedJson();

  EXPECT_EQ(dump["content/m/dropped"]["pathToBundle"], "content/m/dropped");
  EXPECT_EQ(dump["poster"]["title"], "Poster");
}

TEST_F(StoreDump, AnEmptyStoreIsAnEmptyObject) {
  // Opening and closing the store is enough to create it. That sets this case apart from a folder
  // without a store, which is an error.
  WriteStore([](platform::SettingsStore&) {});
  EXPECT_EQ(DumpedJson(), nlohmann::json::object());
}

TEST_F(StoreDump, AMissingFolderOrStoreIsAnErrorAndCreatesNothing) {
  const Printed noFolder = Dump(folder / "nowhere");
  EXPECT_NE(noFolder.exitCode, 0);
  EXPECT_TRUE(noFolder.out.empty());
  EXPECT_NE(noFolder.err.find("no store folder"), std::string::npos) << noFolder.err;
  // SQLite by default creates a database that it is asked to open and does not find, so it is
  // worth checking that a mere dump leaves nothing behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));

  // Here the folder exists but is empty, which gives a different message and must leave it empty.
  const Printed noStore = Dump(folder.path());
  EXPECT_NE(noStore.exitCode, 0);
  EXPECT_NE(noStore.err.find("holds no settings store"), std::string::npos) << noStore.err;
  EXPECT_TRUE(folder.IsEmpty());
}

}  // namespace
}  // namespace app
