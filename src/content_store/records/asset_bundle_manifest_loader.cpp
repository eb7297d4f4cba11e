/*
 * Downloads the manifest bundle and takes the manifest object out of it, as a routine that waits
 * across frames. The outcome is kept in the loader: either the manifest with isLoaded set, or an
 * error text. There are three ways to fail, checked in order: the transfer, the bundle made from
 * the download, and the object in it.
 */
#include "content_store/records/asset_bundle_manifest_loader.h"

#include <utility>

#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_address.h"
#include "content_store/records/scene_utilities.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {

engine::Routine AssetBundleManifestLoader::DownloadManifestCoroutine(std::string serverPath) {
  const std::string address =
      SceneUtilities::BuildAssetBundlesUri(serverPath, bundles::kManifestBundleName);
  SceneUtilities::LogDebug("Asset Bundle Manifest Download Path: " + address);
  // The routine keeps its own share of the request, which must last beyond the wait because the
  // error and the bundle are read from it afterwards.
  std::shared_ptr<bundles::BundleRequest> request = bundles_->Request(address);
  SceneUtilities::LogDebug("Sending Web Download Request for AssetBundleManifest");
  co_await engine::WaitFor(request);

  // A server that cannot be reached is an expected case for the start-up, so only the debug
  // log tells; a server that answers with something else than a manifest is logged always.
  if (!request->error().empty()) {
    SceneUtilities::LogDebug(
        "Encountered an error while downloading AssetBundleManifest File: " + request->error(),
        platform::LogLevel::Error);
    error = request->error();
    co_return;
  }
  const std::shared_ptr<bundles::AssetBundle>& bundle = request->bundle();
  // The transfer worked but its bytes gave no bundle, so the reason comes from loadError and not
  // from error.
  if (!bundle) {
    FailContent(address, request->loadError());
    co_return;
  }
  SceneUtilities::LogDebug("Successfully downloaded manifest.");
  platform::Result<bundles::BundleObject> object =
      bundle->LoadAsset(bundles::AssetBundleManifest::kObjectName);
  // Null both when the object could not be loaded and when it is of another type; the message
  // below tells the two apart.
  std::shared_ptr<bundles::AssetBundleManifest> manifest =
      object ? bundles::ObjectAs<bundles::AssetBundleManifest>(object.Value()) : nullptr;
  if (!manifest) {
    // A bundle without a usable manifest is unloaded at once and does not stay loaded as a good
    // one does.
    bundle->Unload(true);
    FailContent(address, object ? "its object AssetBundleManifest is not a content manifest"
                                : object.Error());
    co_return;
  }
  bundleManifest_ = std::move(manifest);
  // Set last, because GetManifest answers null until it is true.
  isLoaded = true;
}

void AssetBundleManifestLoader::FailContent(const std::string& address, std::string reason) {
  // The reason is logged before it is moved into the error member, since it must not be read after
  // the move.
  platform::Log::Error("No AssetBundleManifest from " + address + ": " + reason);
  error = std::move(reason);
}

}  // namespace Orvanta::SceneManagement
