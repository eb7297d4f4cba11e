#pragma once

#include <memory>
#include <string>

#include "content_store/bundles/version_hash.h"
#include "content_store/records/progress_update.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "localization/localized_text.h"

namespace bundles {
class AssetBundle;
}

namespace Orvanta::SceneManagement {

// Fetches one content bundle through the versioned bundle cache and holds it in memory. A
// single-use object: the caller runs its routine once, inside its own, and then asks for the
// bundle. A failure leaves isLoaded false, logs an error and, given a text, shows the localized
// message ("error_download_scene_assetbundle" with the transfer's error, or
// "file_error_clean_cache" when the transfer gave no bundle).
class AssetBundleLoader {
 public:
  static constexpr std::string_view DOWNLOAD_MESSAGE_KEY = "download_scene_message";
  static constexpr std::string_view DOWNLOAD_ERROR_KEY = "error_download_scene_assetbundle";
  static constexpr std::string_view CLEAN_CACHE_KEY = "file_error_clean_cache";

  bool isLoaded = false;

  // A bundle the registry already holds loaded is taken as it is; otherwise the version
  // `assetBundleHash` comes from the cache, or from BuildAssetBundlesUri(downloadServer, name).
  // The loader must outlive the routine; the text may go away meanwhile.
  engine::Routine DownloadAssetBundleCoroutine(
      std::string downloadServer, std::string assetBundleName, bundles::VersionHash assetBundleHash,
      engine::Ref<LocalizedText> loadingTextField = nullptr, ProgressUpdate progressUpdater = {});

  // Null unless isLoaded.
  std::shared_ptr<bundles::AssetBundle> GetAssetBundle() const;

 private:
  std::shared_ptr<bundles::AssetBundle> assetBundle;
  std::string bundleName;
};

}  // namespace Orvanta::SceneManagement
