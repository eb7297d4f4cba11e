#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/asset_bundle.h"
#include "content_store/bundles/bundle_cache.h"
#include "content_store/bundles/bundle_request.h"
#include "content_store/bundles/object_decoding.h"
#include "content_store/bundles/version_hash.h"
#include "engine/engine.h"

namespace platform {
class WebRequest;
}

namespace bundles {

// The engine's content bundles: requests through the versioned bundle cache and without it,
// the cache itself (in the persistent storage folder), and every bundle loaded so far. Requests
// and object loads finish in the frame's poll phase, after the web service has handed over its
// results, so a request made in one frame is done in a later one.
//
//   auto& bundles = engine.system<bundles::AssetBundles>();
//   auto request = bundles.RequestCached(address, hash);   // then co_await WaitFor(*request)
class AssetBundles : public engine::EngineSystem {
 public:
  static constexpr std::string_view kCacheFolderName = "BundleCache";

  explicit AssetBundles(engine::Engine& engine);
  ~AssetBundles() override;

  // Through the cache: the version `version` of the bundle named after the address
  // (BundleNameFromAddress) comes from the cache when it is stored there; otherwise it is
  // downloaded from `address`, checked and stored. A non-zero `checksum` is the CRC-32 the file
  // must have. An invalid (all-zero) version is refused.
  std::shared_ptr<BundleRequest> RequestCached(std::string address, VersionHash version,
                                               std::uint32_t checksum = 0);
  // The same, with the name the cache knows the bundle by given.
  std::shared_ptr<BundleRequest> RequestCached(std::string address, std::string bundleName,
                                               VersionHash version, std::uint32_t checksum = 0);
  // Without version and without the cache: always downloaded, never stored (the manifest).
  std::shared_ptr<BundleRequest> Request(std::string address);

  // Whether the cache holds that version of the bundle of that name (the name a request through
  // the cache stores it under).
  bool IsVersionCached(std::string_view bundleName, VersionHash version) const;
  // Drops every cached version; true when the cache is empty afterwards.
  bool ClearCache();

  // Unloads every loaded bundle; with `unloadAllObjects`, together with the objects loaded from it.
  void UnloadAllAssetBundles(bool unloadAllObjects);
  std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles() const;

  const BundleCache& cache() const { return cache_; }

  void OnFramePhase(engine::FramePhase phase) override;

  // For AssetBundle.
  ObjectDecodingContext DecodingContext(const std::string& bundleName, VersionHash digest);
  void QueueObjectLoad(std::shared_ptr<AssetBundle> bundle, std::string objectName,
                       std::shared_ptr<ObjectLoadRequest> request);
  void Forget(const AssetBundle& bundle);

 private:
  struct Transfer {
    std::shared_ptr<BundleRequest> request;
    std::shared_ptr<platform::WebRequest> web;  // none when the version is read from the cache
    std::string name;
    VersionHash version;  // invalid for a request without the cache
    std::uint32_t checksum = 0;
    std::filesystem::path staging;
  };
  struct ObjectLoad {
    std::shared_ptr<AssetBundle> bundle;
    std::string objectName;
    std::shared_ptr<ObjectLoadRequest> request;
  };

  // True once the transfer's request is done.
  bool Advance(Transfer& transfer);
  void FinishFromCache(Transfer& transfer);
  void FinishDownload(Transfer& transfer);
  platform::Result<std::shared_ptr<AssetBundle>> Open(const std::string& name,
                                                      std::vector<std::uint8_t> bytes,
                                                      std::uint32_t checksum);
  std::shared_ptr<BundleRequest> Failed(std::string address, std::string error);
  void RunObjectLoads();

  engine::Engine& engine_;
  BundleCache cache_;
  std::vector<Transfer> transfers_;
  std::vector<ObjectLoad> objectLoads_;
  std::vector<std::shared_ptr<AssetBundle>> loaded_;
};

}  // namespace bundles
