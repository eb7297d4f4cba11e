/*
 * Makes a bundle's objects on demand and keeps each one that succeeds, so a second request for a
 * name gets the same shared object. Everything goes through Load: LoadTexture serves materials and
 * sprites, LoadAsset serves templates and models. The decoder is handed both and can call back in
 * while an outer Load is still running, so the loading_ set stops a chain that comes back to an
 * object still being made.
 */
#include "content_store/bundles/bundle_object_loader.h"

#include "engine/assets/asset_decoding.h"
#include "engine/assets/asset_origin.h"
#include "engine/assets/model_asset.h"

namespace bundles {
namespace {

using Loaded = platform::Result<std::shared_ptr<engine::Object>>;

// The engine object a bundle object is, whatever its kind; null for templates, text and
// manifests, which no field can hold.
std::shared_ptr<engine::Object> AsAsset(const BundleObject& object) {
  return std::visit(
      [](const auto& held) -> std::shared_ptr<engine::Object> {
        using T = typename std::decay_t<decltype(held)>::element_type;
        // The test has to be made at compile time: returning a TextAsset pointer as an
        // engine::Object pointer would not compile.
        if constexpr (std::is_base_of_v<engine::Object, T>)
          return held;
        else
          return nullptr;
      },
      object);
}

// The object's class decides, not the kind stored in the bundle. A null asset fits nothing,
// because a cast of null gives null.
bool Fits(const std::shared_ptr<engine::Object>& asset, engine::AssetKind kind) {
  switch (kind) {
    case engine::AssetKind::Texture:
      return dynamic_cast<engine::Texture*>(asset.get()) != nullptr;
    case engine::AssetKind::Sprite:
      return dynamic_cast<engine::Sprite*>(asset.get()) != nullptr;
    case engine::AssetKind::Material:
      return dynamic_cast<engine::Material*>(asset.get()) != nullptr;
    case engine::AssetKind::Mesh:
      return dynamic_cast<engine::Mesh*>(asset.get()) != nullptr;
    case engine::AssetKind::AudioClip:
      return dynamic_cast<engine::AudioClip*>(asset.get()) != nullptr;
    case engine::AssetKind::VideoClip:
      return dynamic_cast<engine::VideoClip*>(asset.get()) != nullptr;
    case engine::AssetKind::Font:
      return dynamic_cast<engine::Font*>(asset.get()) != nullptr;
    case engine::AssetKind::Model:
      return dynamic_cast<engine::ModelAsset*>(asset.get()) != nullptr;
  }
  return false;
}

}  // namespace

BundleObjectLoader::BundleObjectLoader(BundleContents contents, ObjectDecodingContext context)
    : contents_(std::move(contents)), context_(std::move(context)) {}

platform::Result<BundleObject> BundleObjectLoader::Load(std::string_view name) {
  using R = platform::Result<BundleObject>;
  if (auto held = objects_.find(name); held != objects_.end()) return R::Success(held->second);
  const BundleContents::Object* object = contents_.Find(name);
  if (!object)
    return R::Failure("bundle " + context_.bundleName + " has no object \"" + std::string(name) +
                      "\"");
  // A name already in the set means its decoding led back here. A material "m" that lists "m" as
  // its texture runs Load, DecodeObject, LoadTexture and Load again, and that second Load fails
  // instead of recursing without end.
  if (!loading_.emplace(name).second)
    return R::Failure("object \"" + std::string(name) + "\" of bundle " + context_.bundleName +
                      " names itself");
  const BundleSiblings siblings{[this](std::string_view texture) { return LoadTexture(texture); },
                                *this};
  R made = DecodeObject(contents_, *object, context_, siblings);
  // Taken out before the result is looked at, so an object that failed can be tried again without
  // being reported as naming itself.
  loading_.erase(loading_.find(name));
  if (!made) return made;
  if (auto asset = AsAsset(made.Value()))
    engine::NoteAssetOrigin(*asset, {engine::AssetOrigin::Place::Bundle, std::string(name)});
  objects_.emplace(std::string(name), made.Value());
  return made;
}

Loaded BundleObjectLoader::LoadAsset(std::string_view name, engine::AssetKind kind) {
  // Also makes sure that the Find in the error text below does not give null.
  if (!contents_.Find(name)) return Loaded::Failure("no such object");
  auto made = Load(name);
  if (!made) return Loaded::Failure(made.Error());
  std::shared_ptr<engine::Object> asset = AsAsset(made.Value());
  if (kind == engine::AssetKind::Sprite)
    if (auto texture = ObjectAs<engine::Texture2D>(made.Value())) {
      // The sprite made around a texture is kept under the texture's name, so fields naming the
      // same texture share one sprite. If none can be made, the null goes on to the check below
      // and fails there.
      auto& sprite = wholeSprites_[std::string(name)];
      if (!sprite) sprite = engine::WholeSprite(texture);
      if (sprite)
        engine::NoteAssetOrigin(*sprite, {engine::AssetOrigin::Place::Bundle, std::string(name)});
      asset = sprite;
    }
  if (!asset || !Fits(asset, kind))
    return Loaded::Failure("the object is a " + std::string(KindName(contents_.Find(name)->kind)) +
                           ", not a " + std::string(engine::AssetKindName(kind)));
  return Loaded::Success(std::move(asset));
}

platform::Result<std::shared_ptr<engine::Texture2D>> BundleObjectLoader::LoadTexture(
    std::string_view name) {
  using R = platform::Result<std::shared_ptr<engine::Texture2D>>;
  // Going through Load means that two materials naming one texture share it.
  auto made = Load(name);
  if (!made) return R::Failure(made.Error());
  auto texture = ObjectAs<engine::Texture2D>(made.Value());
  if (!texture) return R::Failure("object \"" + std::string(name) + "\" is no texture");
  return R::Success(std::move(texture));
}

}  // namespace bundles
