#pragma once

#include <memory>
#include <string>

#include "content_store/bundles/asset_bundle.h"
#include "engine/scene/async_operation.h"

namespace bundles {

// A bundle being fetched: from the bundle cache, or downloaded (and, through the cache, stored).
// It is done on a later frame. `error()` is the transfer's error text (an HTTP error status
// counts); when the transfer went well but its bytes are no bundle (damaged, truncated, a failed
// checksum, a damaged cache entry) the error stays empty, `bundle()` is null and `loadError()`
// says why.
class BundleRequest : public engine::AsyncOperation {
 public:
  explicit BundleRequest(std::string address) : address_(std::move(address)) {}

  const std::string& address() const { return address_; }
  const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }
  const std::string& loadError() const { return loadError_; }
  // Whether the bundle came out of the cache without a transfer.
  bool fromCache() const { return fromCache_; }

  void Succeed(std::shared_ptr<AssetBundle> bundle, bool fromCache) {
    bundle_ = std::move(bundle);
    fromCache_ = fromCache;
    Complete();
  }
  void FailTransfer(std::string error) { Complete(std::move(error)); }
  void FailLoad(std::string reason) {
    loadError_ = std::move(reason);
    Complete();
  }

 private:
  std::string address_;
  std::shared_ptr<AssetBundle> bundle_;
  std::string loadError_;
  bool fromCache_ = false;
};

}  // namespace bundles
