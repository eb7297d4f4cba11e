/*
 * Keeps one bundle's record in step with the settings store and asks the server for the bundle's
 * size. A reference is filled either from the store by key or from a record handed in, and changes
 * stay in memory until UpdatePlayerPrefs writes them under bundleKey. The size request is a
 * routine that suspends while waiting and stores the record itself at the end. Since bundleInfo
 * may be absent, the code tests it before reading from it.
 */
#include "content_store/registry/asset_bundle_ref.h"

#include <charconv>
#include <memory>
#include <utility>

#include "content_store/bundles/asset_bundles.h"
#include "content_store/bundles/bundle_address.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/stored_records.h"
#include "platform/log.h"
#include "platform/web/web_service.h"

namespace Orvanta::SceneManagement {
namespace {

// A size in bytes written as a plain decimal integer that fits the record's field.
std::optional<int> ReadByteCount(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value);
  // The whole text must be digits: "1048576" gives 1048576, "12 KB" stops early, "-1" parses but
  // fails the sign test, and a number too large for int is reported as a failure.
  if (failure != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace

AssetBundleRef::AssetBundleRef(std::string key) : bundleKey(std::move(key)) {
  // Uses the member because the parameter has already been moved from.
  LoadLocaInfo(bundleKey);
}

// bundleKey is declared before bundleInfo in the class, so the path is copied out before info is
// moved; the declaration order must stay that way.
AssetBundleRef::AssetBundleRef(SerializedBundleInfo info)
    : bundleKey(info.pathToBundle), bundleInfo(std::move(info)) {}

void AssetBundleRef::LoadLocaInfo(const std::string& key) {
  const platform::SettingsStore* store = RegistryStore("AssetBundleRef.LoadLocaInfo");
  // Whatever was held is replaced, even when nothing is found, and bundleKey is not changed to
  // match the key.
  bundleInfo = store ? LoadStoredRecord<SerializedBundleInfo>(*store, key) : std::nullopt;
  infoStatus = bundleInfo ? InfoStatus::Loaded_Locally : InfoStatus::No_Local_Info;
}

bool AssetBundleRef::UpdateSerializableBundleInfo(SerializedBundleInfo info) {
  if (bundleInfo && bundleInfo->pathToBundle == info.pathToBundle) return false;
  // The path has to be copied before the next line moves info away.
  bundleKey = info.pathToBundle;
  bundleInfo = std::move(info);
  infoStatus = InfoStatus::Needs_Update;
  return true;
}

void AssetBundleRef::UpdatePlayerPrefs() {
  if (!bundleInfo) {
    platform::Log::Error("AssetBundleRef " + bundleKey + " has no information to store");
    return;
  }
  if (platform::SettingsStore* store = RegistryStore("AssetBundleRef.UpdatePlayerPrefs"))
    StoreRecord(*store, bundleKey, *bundleInfo);
}

std::string AssetBundleRef::CacheName() const {
  return bundles::BundleNameFromAddress(
      SceneUtilities::BuildAssetBundlesUri(AssetBundleManager::serverPath, bundleKey));
}

bool AssetBundleRef::CheckForLatestVersion(const bundles::AssetBundles& bundles,
                                           bundles::VersionHash serverHash) const {
  // The stored hash only has to exist; the version looked up in the cache is serverHash.
  if (!bundleInfo || bundleInfo->assetBundleHash.empty()) {
    SceneUtilities::LogDebug("No hash found in local info.");
    return false;
  }
  SceneUtilities::LogDebug("Checking listed hash: " + serverHash.ToString() + " for " + bundleKey +
                           " against cached versions.");
  const bool cached = bundles.IsVersionCached(CacheName(), serverHash);
  SceneUtilities::LogDebug(cached ? "Listed hash is in Cache." : "Listed hash is not found.");
  return cached;
}

engine::Routine AssetBundleRef::GetFileSize(platform::WebService* web) {
  // Cleared before anything can end the routine, so each early co_return leaves it false.
  fileSizeKnown = false;
  if (!bundleInfo) {
    platform::Log::Warning("No file size for " + bundleKey + ": it has no stored information");
    co_return;
  }
  if (!web) {
    platform::Log::Warning("No file size for " + bundleKey + ": no web service");
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = web->Head(
      SceneUtilities::BuildAssetBundlesUri(bundleInfo->pathToServer, bundleInfo->pathToBundle));
  co_await engine::WaitFor(request);

  const std::string contentLength = request->responseHeader("Content-Length").value_or("");
  SceneUtilities::LogDebug("File size for " + bundleKey + ": " + contentLength);
  // An error answer carries the length of its own body, not the bundle's.
  if (!request->error().empty()) {
    platform::Log::Warning("No file size for " + bundleKey + ": " + request->error());
    co_return;
  }
  const std::optional<int> size = ReadByteCount(contentLength);
  if (!size) {
    platform::Log::Warning("No file size for " + bundleKey +
                           ": the answer has no readable Content-Length (\"" + contentLength +
                           "\")");
    co_return;
  }
  // Tested a second time because other code can run during the wait, and LoadLocaInfo may have
  // emptied bundleInfo.
  if (!bundleInfo) {
    platform::Log::Warning("No file size for " + bundleKey +
                           ": its information was dropped during the request");
    co_return;
  }
  bundleInfo->fileSize = *size;
  fileSizeKnown = true;
  // Writes the whole record, so other unsaved changes in bundleInfo are stored along with the
  // size.
  UpdatePlayerPrefs();
}

}  // namespace Orvanta::SceneManagement
