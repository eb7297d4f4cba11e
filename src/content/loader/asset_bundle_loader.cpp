/*
 * Obtains a bundle from one of two sources: the registry, when its entry is already loaded, or a
 * request through the engine's bundle cache. Both paths leave the bundle in assetBundle, and
 * isLoaded is raised as the very last step. GetAssetBundle reads that flag, so a caller asking too
 * early or after a failure gets null. The registry is only read here; storing the result there is
 * left to the caller.
 */
#include "content/loader/asset_bundle_loader.h"

#include <fmt/format.h>

#include <utility>

#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_address.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {
namespace {

// The debug line of whether the manifest's version of `name` is in the cache.
void LogCachedVersion(const bundles::AssetBundles& bundles, const std::string& name,
                      const std::string& cacheName, const char* when) {
  // The manifest is dereferenced below, so without one there is no line to log.
  if (!SceneUtilities::debugEnabled || !AssetBundleManager::mainManifest) return;
  const bundles::VersionHash listed = AssetBundleManager::mainManifest->GetAssetBundleHash(name);
  SceneUtilities::LogDebug(
      fmt::format("Is version: {} of the bundle {} cached {} download? {}", listed.ToString(), name,
                  when, bundles.IsVersionCached(cacheName, listed) ? "True" : "False"));
}

void ShowMessage(engine::Ref<LocalizedText>& text, std::string_view key, std::string argument) {
  if (!text) return;
  text->key = std::string(key);
  text->ReloadText(std::move(argument));
}

}  // namespace

engine::Routine AssetBundleLoader::DownloadAssetBundleCoroutine(
    std::string downloadServer, std::string assetBundleName, bundles::VersionHash assetBundleHash,
    engine::Ref<LocalizedText> loadingTextField, ProgressUpdate progressUpdater) {
  bundleName = assetBundleName;
  const std::string address = SceneUtilities::BuildAssetBundlesUri(downloadServer, assetBundleName);
  SceneUtilities::LogDebug(fmt::format("URI for {0} is: {1}", assetBundleName, address));

  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    platform::Log::Error("AssetBundleLoader: no engine, so no bundle cache to load " +
                         assetBundleName + " through");
    co_return;
  }
  auto& bundles = engine->system<bundles::AssetBundles>();
  // The same cache name serves the request and the version checks in the log, so both speak of one
  // cache entry.
  const std::string cacheName = bundles::BundleNameFromAddress(address);

  // An entry whose bundle no longer reports itself loaded does not count, and the bundle is
  // requested afresh.
  if (auto reference = AssetBundleManager::GetBundleByKey(assetBundleName);
      reference && reference->cachedInfo.assetBundle &&
      reference->cachedInfo.assetBundle->isLoaded())
    assetBundle = reference->cachedInfo.assetBundle;
  LogCachedVersion(bundles, assetBundleName, cacheName, "before");

  if (!assetBundle) {
    std::shared_ptr<bundles::BundleRequest> request =
        bundles.RequestCached(address, cacheName, assetBundleHash, 0);
    SceneUtilities::LogDebug("Sending Web Download Request for Asset Bundle");
    co_await engine::Run(
        SceneUtilities::Progress(std::string(DOWNLOAD_MESSAGE_KEY), request, progressUpdater));

    // A failed transfer is told apart from one that ended without a usable bundle, so this test
    // comes before the null test.
    if (!request->error().empty()) {
      platform::Log::Error("Encountered an error while downloading SceneAssetBundle (" +
                           assetBundleName + ": " + request->error());
      ShowMessage(loadingTextField, DOWNLOAD_ERROR_KEY, request->error());
      co_return;
    }
    if (!request->bundle()) {
      platform::Log::Error("Download Handler has null asset bundle.");
      if (!request->loadError().empty())
        platform::Log::Warning(assetBundleName + ": " + request->loadError());
      // The transfer error is empty on this path, having been tested above, so the message gets an
      // empty argument; the load error goes to the log alone.
      ShowMessage(loadingTextField, CLEAN_CACHE_KEY, request->error());
      co_return;
    }
    assetBundle = request->bundle();
  }

  LogCachedVersion(bundles, assetBundle->name(), cacheName, "after");
  // Raised after the last failure exit, so true implies that assetBundle is set.
  isLoaded = true;
}

std::shared_ptr<bundles::AssetBundle> AssetBundleLoader::GetAssetBundle() const {
  return isLoaded ? assetBundle : nullptr;
}

}  // namespace Orvanta::SceneManagement
