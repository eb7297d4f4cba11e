/*
 * Keeps the registry in static containers and mirrors additions and updates in the settings store,
 * as key lists beside one entry per record. LoadLocals rebuilds the memory side: it reads each
 * list, then the entry behind each key, and writes the list back with only the keys that resolved.
 * The Add and Update methods change memory first or together with the store, so without a store
 * the records still serve the running process but do not persist.
 */
#include "content_store/registry/asset_bundle_manager.h"

#include <algorithm>
#include <utility>

#include "content_store/records/scene_utilities.h"
#include "content_store/registry/stored_records.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {
namespace {

using platform::LogLevel;

std::string Join(const std::vector<std::string>& keys) {
  std::string joined;
  for (const std::string& key : keys) joined += (joined.empty() ? "" : ", ") + key;
  return joined;
}

bool Holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::ranges::find(keys, key) != keys.end();
}

// A stored bundle entry is of use only when it says where the bundle is and which version it is.
bool HasRequiredParameters(const SerializedBundleInfo& info) {
  // pathToImage and fileSize are not required, so a bundle whose size is still 0 is kept.
  return !info.pathToBundle.empty() && !info.pathToServer.empty() && !info.assetBundleHash.empty();
}

}  // namespace

void AssetBundleManager::LoadLocals() {
  if (localsLoaded) {
    SceneUtilities::LogDebug("Local SceneInfoContainers already loaded", LogLevel::Warning);
    return;
  }
  platform::SettingsStore* store = RegistryStore("AssetBundleManager.LoadLocals");
  if (!store) return;
  LoadLocalBundles();
  LoadLocalDatasets();
  // Only a record that was found replaces the held one; without a stored document, what is in
  // memory stays.
  if (auto stored = LoadStoredRecord<InitFile>(*store, INIT_FILE_KEY)) {
    SceneUtilities::LogDebug("Got local InitFile");
    initFile = std::move(stored);
  }
  if (auto stored = LoadStoredRecord<NewsFile>(*store, NEWS_FILE_KEY)) {
    SceneUtilities::LogDebug("Got local NewsFile");
    newsFile = std::move(stored);
  }
  // Without a start-up document a later call loads everything again.
  if (initFile) localsLoaded = true;
}

void AssetBundleManager::LoadLocalBundles() {
  platform::SettingsStore* store = RegistryStore("AssetBundleManager.LoadLocalBundles");
  if (!store) return;
  auto storedKeys = LoadStoredRecord<std::vector<std::string>>(*store, ASSET_BUNDLES_MANAGER_KEY);
  // A missing list clears the keys only; the map of references is not touched on this path.
  if (!storedKeys) {
    SceneUtilities::LogDebug("No key for AssetBundlesManager");
    bundleKeys.clear();
    return;
  }
  SceneUtilities::LogDebug(
      "Found key for AssetBundlesManager. Attempting to get list of scene keys");
  bundleKeys = std::move(*storedKeys);
  // Replaces a map from an earlier load, so the references are rebuilt from the stored list alone.
  // Holders of an old shared_ptr keep their object.
  assetBundleRefs.emplace();
  // The loop walks a copy because AddBundleContainer can append to bundleKeys, and growing a
  // vector invalidates its iterators.
  for (const std::string& key : std::vector(bundleKeys)) {
    if (assetBundleRefs->Contains(key)) continue;  // listed twice; the rebuilt list holds it once
    auto reference = std::make_shared<AssetBundleRef>(key);
    // This test comes first because the next one dereferences bundleInfo.
    if (reference->infoStatus == InfoStatus::No_Local_Info) {
      SceneUtilities::LogDebug("No key for " + key, LogLevel::Warning);
      continue;
    }
    if (!HasRequiredParameters(*reference->bundleInfo)) {
      SceneUtilities::LogDebug(
          key +
          " does not contain one of the required parameters. Will not add to scenes dictionary.");
      continue;
    }
    // The key is already in bundleKeys, so this call registers the reference without writing the
    // list; that happens once, after the loop.
    AddBundleContainer(key, reference);
    reference->LoadLocaInfo(key);
  }
  // Skipped keys drop out of the stored list; their own entries stay in the store.
  bundleKeys = assetBundleRefs->Keys();
  // Stored keys "a", "b", "a" with no entry for "b" end as the single key "a", in memory and in
  // the store.
  StoreRecord(*store, ASSET_BUNDLES_MANAGER_KEY, bundleKeys);
}

void AssetBundleManager::LoadLocalDatasets() {
  platform::SettingsStore* store = RegistryStore("AssetBundleManager.LoadLocalDatasets");
  if (!store) return;
  auto storedKeys = LoadStoredRecord<std::vector<std::string>>(*store, DATASET_MANAGER_KEY);
  if (!storedKeys) {
    SceneUtilities::LogDebug("No key for DatasetManager");
    datasetKeys.clear();
    return;
  }
  SceneUtilities::LogDebug("Found key for DatasetManager. Attempting to get list of dataset keys");
  datasetKeys = std::move(*storedKeys);
  datasetInfoContainers.emplace();
  // Unlike the bundle loop, this one can walk the member directly: nothing in its body changes
  // datasetKeys, which is replaced only afterwards.
  for (const std::string& key : datasetKeys) {
    SceneUtilities::LogDebug("Attempting to get DataSetInfo for key " + key);
    if (auto stored = LoadStoredRecord<DataSetInfo>(*store, key))
      datasetInfoContainers->Set(key, std::move(*stored));
    else
      SceneUtilities::LogDebug("No key for " + key, LogLevel::Warning);
  }
  datasetKeys = datasetInfoContainers->Keys();
  StoreRecord(*store, DATASET_MANAGER_KEY, datasetKeys);
}

void AssetBundleManager::AddBundleContainer(const std::string& bundleKey,
                                            std::shared_ptr<AssetBundleRef> scene) {
  // Rejected before the map is created, so a failed call does not turn an absent registry into an
  // empty one.
  if (!scene) {
    platform::Log::Error("AssetBundleManager.AddBundleContainer: no reference given for " +
                         bundleKey);
    return;
  }
  if (!assetBundleRefs) assetBundleRefs.emplace();
  // The first registration wins: for a taken key the method leaves before anything is stored. To
  // swap a reference, call RemoveBundleContainer first; the key then moves to the end of
  // bundleKeys.
  if (!assetBundleRefs->Add(bundleKey, scene)) {
    platform::Log::Error("AssetBundleRef " + bundleKey +
                         " is already registered; the new reference is not added");
    return;
  }
  // The bundle's own entry is updated before the list that names it, and also when the key is
  // already listed.
  scene->UpdatePlayerPrefs();
  if (Holds(bundleKeys, bundleKey)) return;
  bundleKeys.push_back(bundleKey);
  SceneUtilities::LogDebug(
      "<color=orange>AssetBundleRef " + bundleKey +
      " added to Asset Bundle Manager.\nbundleKeys contains: " + Join(bundleKeys) + "</color>");
  if (platform::SettingsStore* store = RegistryStore("AssetBundleManager.AddBundleContainer"))
    StoreRecord(*store, ASSET_BUNDLES_MANAGER_KEY, bundleKeys);
}

void AssetBundleManager::RemoveBundleContainer(const std::string& bundleKey) {
  // The stored list and entry stay, so a later LoadLocalBundles can bring the bundle back unless
  // bundleKeys was written again in between.
  std::erase(bundleKeys, bundleKey);
  if (assetBundleRefs) assetBundleRefs->Remove(bundleKey);
}

// The caller gets a share in the ownership, so the reference outlives a later removal from the
// registry.
std::shared_ptr<AssetBundleRef> AssetBundleManager::GetBundleByKey(std::string_view key) {
  if (!assetBundleRefs) return nullptr;
  const std::shared_ptr<AssetBundleRef>* reference = assetBundleRefs->Find(key);
  return reference ? *reference : nullptr;
}

void AssetBundleManager::AddDataSetInfoContainer(const std::string& datasetKey, DataSetInfo data) {
  // A replaced description is added anew, so it moves to the end of the map's order.
  if (!datasetInfoContainers)
    datasetInfoContainers.emplace();
  else
    datasetInfoContainers->Remove(datasetKey);
  platform::SettingsStore* store = RegistryStore("AssetBundleManager.AddDataSetInfoContainer");
  // Has to come before the move into the map, which leaves data without its content.
  if (store) StoreRecord(*store, datasetKey, data);
  datasetInfoContainers->Add(datasetKey, std::move(data));
  // Replacing "a" when "a" and "b" are held leaves the map as "b", "a" but datasetKeys as "a",
  // "b". The list is unchanged, so it is not written; the next load follows its order.
  if (Holds(datasetKeys, datasetKey)) return;
  datasetKeys.push_back(datasetKey);
  SceneUtilities::LogDebug(
      "<color=yellow>Dataset key " + datasetKey +
      " added to Dataset Manager.\ndatasetKeys contains: " + Join(datasetKeys) + "</color>");
  if (store) StoreRecord(*store, DATASET_MANAGER_KEY, datasetKeys);
}

const DataSetInfo* AssetBundleManager::GetDataSetInfoByKey(std::string_view key) {
  return datasetInfoContainers ? datasetInfoContainers->Find(key) : nullptr;
}

void AssetBundleManager::UpdateInit(InitFile file) {
  // The parameter is moved from here, so the record is stored from the member. localsLoaded is not
  // set, and a later LoadLocals may still read the store.
  initFile = std::move(file);
  if (platform::SettingsStore* store = RegistryStore("AssetBundleManager.UpdateInit"))
    StoreRecord(*store, INIT_FILE_KEY, *initFile);
}

void AssetBundleManager::UpdateNews(std::optional<NewsFile> file) {
  // The test keeps the default argument from clearing the held news.
  if (file) newsFile = std::move(file);
  if (!newsFile) return;
  if (platform::SettingsStore* store = RegistryStore("AssetBundleManager.UpdateNews"))
    StoreRecord(*store, NEWS_FILE_KEY, *newsFile);
}

// The store's entries are untouched, but the pointer to it is dropped, so a simulated restart has
// to set settingsStore again before LoadLocals.
void AssetBundleManager::ResetForTests() {
  settingsStore = nullptr;
  assetBundleRefs.reset();
  datasetInfoContainers.reset();
  localsLoaded = false;
  bundleKeys.clear();
  datasetKeys.clear();
  serverPath.clear();
  mainManifest.reset();
  initFile.reset();
  newsFile.reset();
}

}  // namespace Orvanta::SceneManagement
