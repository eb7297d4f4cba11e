#pragma once

#include <memory>
#include <string>

#include "content_store/bundles/asset_bundle_manifest.h"
#include "engine/routines/routine.h"

namespace bundles {
class AssetBundles;
}

namespace Orvanta::SceneManagement {

// Fetches the content server's manifest: the manifest bundle, always fresh (without version and
// without the bundle cache), and the object "AssetBundleManifest" in it. The bundle stays
// loaded until every bundle is unloaded. Single use, like FileLoader.
class AssetBundleManifestLoader {
 public:
  // The manifest bundle is requested from `bundles`, which must outlive the download.
  explicit AssetBundleManifestLoader(bundles::AssetBundles& bundles) : bundles_(&bundles) {}

  // Why there is no manifest: the transfer's error text, or the reason the download held none.
  std::string error;
  // True once the manifest is available.
  bool isLoaded = false;

  // Downloads BuildAssetBundlesUri(serverPath, "AssetBundles").
  engine::Routine DownloadManifestCoroutine(std::string serverPath);

  // The manifest, or null while nothing is loaded.
  std::shared_ptr<const bundles::AssetBundleManifest> GetManifest() const {
    return isLoaded ? bundleManifest_ : nullptr;
  }

 private:
  void FailContent(const std::string& address, std::string reason);

  bundles::AssetBundles* bundles_;
  std::shared_ptr<const bundles::AssetBundleManifest> bundleManifest_;
};

}  // namespace Orvanta::SceneManagement
