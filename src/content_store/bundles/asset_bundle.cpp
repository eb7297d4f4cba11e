/*
 * Gives access to the objects of one opened bundle while it is loaded. Immediate loads go straight
 * to the object loader, deferred ones through the owner's queue, which comes back to LoadAsset.
 * The loaded_ flag guards every use of the loader, since unloading may have released it.
 */
#include "content_store/bundles/asset_bundle.h"

#include "content_store/bundles/asset_bundles.h"

namespace bundles {

// `name` has been moved from by the time the loader is built, so the context takes name_, which is
// declared, and so initialized, before loader_.
AssetBundle::AssetBundle(AssetBundles& owner, std::string name, const BundleContents& contents)
    : owner_(owner),
      name_(std::move(name)),
      loader_(std::make_unique<BundleObjectLoader>(
          contents, owner.DecodingContext(name_, contents.digest()))) {}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (loaded_)
    for (const auto& object : loader_->contents().objects()) names.push_back(object.name);
  return names;
}

bool AssetBundle::Contains(std::string_view objectName) const {
  return loaded_ && loader_->contents().Find(objectName) != nullptr;
}

platform::Result<BundleObject> AssetBundle::LoadAsset(std::string_view objectName) {
  if (!loaded_) return platform::Result<BundleObject>::Failure("bundle " + name_ + " is unloaded");
  return loader_->Load(objectName);
}

// The queue gets a shared pointer, which keeps the bundle alive until the load runs; the bundle
// must therefore be owned by a shared_ptr. An unloaded bundle is still queued, and its request
// fails when LoadAsset runs.
std::shared_ptr<ObjectLoadRequest> AssetBundle::LoadAssetAsync(std::string_view objectName) {
  auto request = std::make_shared<ObjectLoadRequest>();
  owner_.QueueObjectLoad(shared_from_this(), std::string(objectName), request);
  return request;
}

// A second call does nothing. Forget comes last because it may drop the last reference to this
// bundle, after which no member may be touched.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!loaded_) return;
  loaded_ = false;
  if (unloadAllLoadedObjects) loader_.reset();
  owner_.Forget(*this);
}

}  // namespace bundles
