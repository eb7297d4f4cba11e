#pragma once

#include <optional>
#include <string>

#include "content_store/bundles/version_hash.h"
#include "content_store/records/cached_bundle_info.h"
#include "content_store/records/serialized_bundle_info.h"
#include "content_store/registry/info_status.h"
#include "engine/routines/routine.h"

namespace bundles {
class AssetBundles;
}
namespace platform {
class WebService;
}

namespace Orvanta::SceneManagement {

// The registry's entry for one content bundle: its key (also the settings key of its stored
// information), the stored SerializedBundleInfo, the run-time CachedBundleInfo, whether the
// bundle cache holds a version of it, and the size request to the server. The registry and the
// content loaders share references, so they are held by std::shared_ptr.
class AssetBundleRef {
 public:
  InfoStatus infoStatus = InfoStatus::Not_Loaded;
  std::string bundleKey;
  // Absent when nothing (readable) is stored under the key.
  std::optional<SerializedBundleInfo> bundleInfo;
  CachedBundleInfo cachedInfo;
  // Whether the last size request stored the size the server gave; a stored size without it may
  // be an earlier version's.
  bool fileSizeKnown = false;

  // Reads the stored information of `key` (LoadLocaInfo).
  explicit AssetBundleRef(std::string key);
  // Keyed by info.pathToBundle; infoStatus stays Not_Loaded.
  explicit AssetBundleRef(SerializedBundleInfo info);
  virtual ~AssetBundleRef() = default;

  // Loaded_Locally with the stored record, or No_Local_Info without one (also when the stored
  // entry cannot be decoded; the reason is logged).
  void LoadLocaInfo(const std::string& key);
  // Takes `info` when its pathToBundle differs from the held one (or nothing is held): the key
  // follows it and infoStatus becomes Needs_Update; true then. False, changing nothing, otherwise.
  bool UpdateSerializableBundleInfo(SerializedBundleInfo info);
  // Stores bundleInfo under bundleKey.
  virtual void UpdatePlayerPrefs();

  // Whether the bundle cache of `bundles` holds version `serverHash` of this bundle; false
  // without asking when no hash is stored for it.
  bool CheckForLatestVersion(const bundles::AssetBundles& bundles,
                             bundles::VersionHash serverHash) const;
  // The name the bundle cache knows this bundle by: the one a download from the registry's
  // server derives from its address.
  std::string CacheName() const;

  // Frame-stepped: asks the server (HEAD, through `web`) for the bundle's size and stores it in
  // bundleInfo.fileSize, setting fileSizeKnown. Without an answer or a readable "Content-Length"
  // the size keeps its value, fileSizeKnown is false and a warning says why. The reference must
  // outlive the routine.
  engine::Routine GetFileSize(platform::WebService* web);
};

}  // namespace Orvanta::SceneManagement
