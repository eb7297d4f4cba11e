#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/asset_bundle_manifest.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/registry/asset_bundle_ref.h"
#include "content_store/registry/insertion_ordered_map.h"
#include "platform/store/settings_store.h"

namespace Orvanta::SceneManagement {

// The application-wide registry of what the content server delivered: the start-up document,
// the news, the dataset descriptions by dataset key and a reference per content bundle. It is
// class-wide state for the whole process and writes every change through to the settings store
// it is handed (as Serializer text), so that the next start finds the same records:
//   "AssetBundlesManager"  the bundle keys, in registration order
//   "DatasetManager"       the dataset keys, in registration order
//   "InitFile", "NewsFile" the held documents
//   each bundle key        its SerializedBundleInfo
//   each dataset key       its DataSetInfo
// It never saves the store to disk and never deletes an entry. Main thread only.
class AssetBundleManager {
 public:
  static constexpr std::string_view ASSET_BUNDLES_MANAGER_KEY = "AssetBundlesManager";
  static constexpr std::string_view DATASET_MANAGER_KEY = "DatasetManager";
  static constexpr std::string_view INIT_FILE_KEY = "InitFile";
  static constexpr std::string_view NEWS_FILE_KEY = "NewsFile";

  // Absent until the first bundle is registered or the stored list is loaded.
  static inline std::optional<InsertionOrderedMap<std::shared_ptr<AssetBundleRef>>> assetBundleRefs;
  // Absent until the first description is added or the stored list is loaded.
  static inline std::optional<InsertionOrderedMap<DataSetInfo>> datasetInfoContainers;
  // True once LoadLocals found a stored start-up document.
  static inline bool localsLoaded = false;
  // Mirror "AssetBundlesManager" and "DatasetManager".
  static inline std::vector<std::string> bundleKeys;
  static inline std::vector<std::string> datasetKeys;
  // Content server root for image and bundle downloads; set by the start-up.
  static inline std::string serverPath;
  // Where the records are kept: the start-up hands over its engine's settings store before it
  // loads the registry. Without one, reads find nothing and writes are refused with an error.
  static inline platform::SettingsStore* settingsStore = nullptr;
  // This run's content manifest; null when its download failed.
  static inline std::shared_ptr<const bundles::AssetBundleManifest> mainManifest;
  static inline std::optional<InitFile> initFile;
  static inline std::optional<NewsFile> newsFile;

  AssetBundleManager() = delete;

  // Loads the registry from the settings store; once a start-up document was found, later calls
  // only log the warning "Local SceneInfoContainers already loaded" (debug).
  static void LoadLocals();
  // The bundle references of the stored list. Keys without a readable entry, or whose entry
  // lacks its bundle path, server path or hash, are skipped and dropped from the stored list.
  static void LoadLocalBundles();
  // The dataset descriptions of the stored list; keys without a readable entry are dropped.
  static void LoadLocalDatasets();

  // Registers a reference under a key not registered yet and stores its information; a key new
  // to bundleKeys is appended and the list stored.
  static void AddBundleContainer(const std::string& bundleKey,
                                 std::shared_ptr<AssetBundleRef> scene);
  // In memory only.
  static void RemoveBundleContainer(const std::string& bundleKey);
  // Null when the key is not registered.
  static std::shared_ptr<AssetBundleRef> GetBundleByKey(std::string_view key);

  // Adds or replaces a description and stores it (a replaced one moves to the end of
  // datasetInfoContainers, while datasetKeys keeps its order); a key new to datasetKeys is
  // appended and the list stored.
  static void AddDataSetInfoContainer(const std::string& datasetKey, DataSetInfo data);
  // Null when none is held; valid until the key's description is replaced.
  static const DataSetInfo* GetDataSetInfoByKey(std::string_view key);

  // Holds and stores the start-up document.
  static void UpdateInit(InitFile file);
  // Holds `file` when given; then stores the held news, if any (without a record it re-stores
  // the held news after its `shown` flag changed).
  static void UpdateNews(std::optional<NewsFile> file = std::nullopt);

  // Back to the empty state of a new process, so that tests can simulate a restart over the
  // same settings store.
  static void ResetForTests();
};

}  // namespace Orvanta::SceneManagement
