/*
 * Runs one set of tests against the in-memory and the SQLite settings store, so that both answer
 * alike and one can stand in for the other. Each parameter holds a name and a function that makes
 * a store in a given folder; the fixture calls it for each test, so a test starts with an empty
 * store. Further backends join by adding a parameter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "backends/store/sqlite_settings_store.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

// The contract every settings store keeps, run against each backend.
struct StoreBackend {
  const char* name;
  std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path& folder)> make;
  // GoogleTest finds this by its name and prints the backend's name for the parameter instead of
  // its raw bytes.
  friend void PrintTo(const StoreBackend& backend, std::ostream* out) { *out << backend.name; }
};

class SettingsStoreContract : public ::testing::TestWithParam<StoreBackend> {
 protected:
  // Has to stay above store: the store is made from its path and, as members are destroyed in
  // reverse, is gone before the folder is.
  testing_support::TemporaryFolder folder;
  std::unique_ptr<SettingsStore> store = GetParam().make(folder.path());
};

TEST_P(SettingsStoreContract, KeepsSetValuesAndAnswersTheDefaultForMissingKeys) {
  EXPECT_FALSE(store->HasKey("InitFile"));
  EXPECT_EQ(store->GetString("InitFile"), "");
  EXPECT_EQ(store->GetString("InitFile", "fallback"), "fallback");

  store->SetString("InitFile", "first");
  store->SetString("InitFile", "second");
  store->SetString("Empty", "");
  EXPECT_TRUE(store->HasKey("InitFile"));
  EXPECT_EQ(store->GetString("InitFile", "fallback"), "second");
  EXPECT_TRUE(store->HasKey("Empty")) << "an empty value is still a value";
  EXPECT_EQ(store->GetString("Empty", "fallback"), "");
}

TEST_P(SettingsStoreContract, KeysWithQuotesAndOddBytesAreKeptExactly) {
  // The key with a NUL gives its length of 10, since a string made from the plain literal would
  // end after "nul".
  const std::string oddKeys[] = {
      "it's",      "say \"hi\"", "'; DROP TABLE settings; --",   "content/dataset/target",
      "",          "Grüße ✓",    std::string("nul\0inside", 10), "\xff\xfe not utf-8",
      "trailing ", "UPPER"};
  for (const std::string& key : oddKeys) store->SetString(key, "value of " + key);
  store->SetString("upper", "lower case is another key");

  for (const std::string& key : oddKeys) {
    EXPECT_TRUE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetString(key), "value of " + key);
  }
  EXPECT_EQ(store->GetString("UPPER"), "value of UPPER");
  EXPECT_FALSE(store->HasKey("nul")) << "a key must not be cut at a NUL byte";
  // Ten odd keys and "upper" make 11, so no two of them were merged.
  EXPECT_EQ(store->Keys().size(), std::size(oddKeys) + 1);
}

TEST_P(SettingsStoreContract, DeletesOneKeyOrAllAndListsKeysInByteOrder) {
  // Set out of order, so the sorted list cannot come from the order of insertion.
  store->SetString("b", "2");
  store->SetString("a", "1");
  store->SetString("c", "3");
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c"}));

  store->DeleteKey("b");
  // Deleting an unknown key must be harmless and leave the other keys in place.
  store->DeleteKey("never set");
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));

  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SettingsStoreContract,
    ::testing::Values(StoreBackend{"Memory",
                                   [](const std::filesystem::path&) {
                                     return std::make_unique<MemorySettingsStore>();
                                   }},
                      StoreBackend{"Sqlite",
                                   [](const std::filesystem::path& folder) {
                                     return std::make_unique<SqliteSettingsStore>(
                                         SqliteSettingsStore::FileIn(folder));
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
