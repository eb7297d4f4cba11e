#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/bundle_object.h"
#include "content_store/bundles/object_decoding.h"
#include "engine/assets/asset_source.h"

namespace bundles {

// The objects of one bundle, each made once and then kept, and the bundle as the place its
// templates take the assets they name with {"bundle": NAME}: a texture object for a Texture
// field, a sprite object (or a texture, as a whole-picture sprite) for a Sprite field, and so on.
class BundleObjectLoader : public engine::AssetSource {
 public:
  BundleObjectLoader(BundleContents contents, ObjectDecodingContext context);

  const BundleContents& contents() const { return contents_; }
  platform::Result<BundleObject> Load(std::string_view name);

  std::string placeName() const override { return "bundle " + context_.bundleName; }
  platform::Result<std::shared_ptr<engine::Object>> LoadAsset(std::string_view name,
                                                              engine::AssetKind kind) override;

 private:
  platform::Result<std::shared_ptr<engine::Texture2D>> LoadTexture(std::string_view name);

  BundleContents contents_;
  ObjectDecodingContext context_;
  std::map<std::string, BundleObject, std::less<>> objects_;
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> wholeSprites_;
  std::set<std::string, std::less<>> loading_;  // against objects that name themselves
};

}  // namespace bundles
