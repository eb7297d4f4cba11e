/*
 * Gives the registry tests a running engine over an in-memory settings store, with helpers that
 * build sample records and move them in and out of that store. Put encodes a record with
 * Serializer::SaveToString and Stored decodes the same text, so a test can seed state, run the
 * engine and read back what was written. The static state of AssetBundleManager and SceneUtilities
 * is reset before and after each test, since it would otherwise carry over within the process.
 * Store, folder and web service live outside the engine and so survive Restart().
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "engine/engine.h"
#include "platform/capture_log_sink.h"
#include "platform/json/json_mapper.h"
#include "support/fake_web_service.h"
#include "support/memory_settings_store.h"
#include "support/temporary_folder.h"

namespace registry_test {

using namespace Orvanta::SceneManagement;

// Records have no comparison of their own; their JSON forms compare every field.
template <class T>
std::string AsJson(const T& record) {
  return platform::ToJson(record);
}

template <class T>
void PutRecord(platform::SettingsStore& store, std::string_view key, const T& record) {
  store.SetString(key, Serializer::SaveToString(record));
}

// A complete bundle entry.
inline SerializedBundleInfo Bundle(std::string key,
                                   std::string hash = "0123456789abcdef0123456789abcdef") {
  return {.pathToBundle = std::move(key),
          .pathToServer = "http://127.0.0.1:9",
          .assetBundleHash = std::move(hash)};
}

inline DataSetInfo Dataset(std::string name, std::string title = "Title") {
  DataSetInfo info{.datasetName = std::move(name), .title = std::move(title)};
  info.dataset.targets.push_back({.name = "Cover", .images = {{.path = "Images/cover.jpg"}}});
  return info;
}

// One run of the application over a settings store that outlives it: Restart() starts a new
// process (empty class-wide registry, new engine) over the same store. The debug lines are on.
class RegistryWorld : public ::testing::Test {
 protected:
  RegistryWorld() {
    ResetClassWideState();
    SceneUtilities::debugEnabled = true;
    StartEngine();
  }
  ~RegistryWorld() override {
    engine.reset();
    ResetClassWideState();
  }

  void Restart() {
    engine.reset();
    // SceneUtilities::Reset() is left out here because the constructor sets debugEnabled once and
    // StartEngine does not set it again.
    AssetBundleManager::ResetForTests();
    StartEngine();
  }

  template <class T>
  void Put(std::string_view key, const T& record) {
    PutRecord(store, key, record);
  }
  // An absent key gives nullopt quietly. A stored text that does not decode also gives nullopt,
  // but fails the test with the key and the reason.
  template <class T>
  std::optional<T> Stored(std::string_view key) const {
    if (!store.HasKey(key)) return std::nullopt;
    platform::Result<T> record = Serializer::LoadFromString<T>(store.GetString(key));
    EXPECT_TRUE(record) << key << ": " << record.Error();
    return record ? std::optional<T>(record.Value()) : std::nullopt;
  }
  std::optional<std::vector<std::string>> StoredList(std::string_view key) const {
    return Stored<std::vector<std::string>>(key);
  }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  // Initialized from log, so it must stay declared after it.
  platform::ScopedLogSink logGuard{log};
  testing_support::TemporaryFolder folder;
  platform::MemorySettingsStore store;
  platform::FakeWebService web;
  // The engine's web service from the next (re)start on.
  platform::WebService* webService = &web;
  // Declared after the store, the folder and the web service, because the engine holds pointers to
  // the store and the web service and must be destroyed before them.
  std::unique_ptr<engine::Engine> engine;

 private:
  static void ResetClassWideState() {
    AssetBundleManager::ResetForTests();
    SceneUtilities::Reset();
  }
  void StartEngine() {
    engine = std::make_unique<engine::Engine>(platform::Services{
        .web = webService, .settings = &store, .persistentDataPath = folder.path()});
    AssetBundleManager::settingsStore = &store;
  }
};

}  // namespace registry_test
