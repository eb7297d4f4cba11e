#pragma once

#include <memory>

#include "content_store/bundles/bundle_object.h"
#include "engine/scene/async_operation.h"

namespace bundles {

// An object being loaded out of a bundle in the background. It is done on a later frame, with
// the object or an error text (no such object, a damaged object, the bundle was unloaded).
class ObjectLoadRequest : public engine::AsyncOperation {
 public:
  // Empty (a null template) until done, and after a failure.
  const BundleObject& asset() const { return asset_; }
  template <class T>
  std::shared_ptr<T> Get() const {
    return ObjectAs<T>(asset_);
  }

  void Finish(BundleObject asset) {
    asset_ = std::move(asset);
    Complete();
  }

 private:
  BundleObject asset_;
};

}  // namespace bundles
