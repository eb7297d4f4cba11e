#include "content_store/bundles/asset_bundle.h"

#include "content_store/bundles/asset_bundles.h"

namespace bundles {

AssetBundle::AssetBundle(AssetBundles& owner, std::string name, BundleContents contents)
    : owner_(owner), name_(std::move(name)), contents_(std::move(contents)) {}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (contents_)
    for (const auto& object : contents_->objects()) names.push_back(object.name);
  return names;
}

bool AssetBundle::Contains(std::string_view objectName) const {
  return contents_ && contents_->Find(objectName) != nullptr;
}

platform::Result<BundleObject> AssetBundle::LoadAsset(std::string_view objectName) {
  using R = platform::Result<BundleObject>;
  if (!contents_) return R::Failure("bundle " + name_ + " is unloaded");
  if (auto held = objects_.find(objectName); held != objects_.end()) return R::Success(held->second);
  const BundleContents::Object* object = contents_->Find(objectName);
  if (!object) return R::Failure("bundle " + name_ + " has no object \"" + std::string(objectName) + "\"");
  R made = DecodeObject(*contents_, *object, owner_.DecodingContext(name_, contents_->digest()));
  if (made) objects_.emplace(std::string(objectName), made.Value());
  return made;
}

std::shared_ptr<ObjectLoadRequest> AssetBundle::LoadAssetAsync(std::string_view objectName) {
  auto request = std::make_shared<ObjectLoadRequest>();
  owner_.QueueObjectLoad(shared_from_this(), std::string(objectName), request);
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!contents_) return;
  contents_.reset();
  if (unloadAllLoadedObjects) objects_.clear();
  owner_.Forget(*this);
}

}  // namespace bundles
