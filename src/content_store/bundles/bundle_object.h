#pragma once

#include <memory>
#include <string>
#include <variant>

#include "content_store/bundles/asset_bundle_manifest.h"
#include "engine/assets/font.h"
#include "engine/assets/model_asset.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/reflection/object_template.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace bundles {

// A text object of a bundle.
struct TextAsset {
  std::string name;
  std::string text;
};

// What loading a bundle object gives, by its kind. A video object is also written out as a file
// (VideoClip::originalPath, named after the object, so its extension tells the container format).
using BundleObject =
    std::variant<std::shared_ptr<engine::ObjectTemplate>, std::shared_ptr<engine::Texture2D>,
                 std::shared_ptr<engine::VideoClip>, std::shared_ptr<engine::AudioClip>,
                 std::shared_ptr<TextAsset>, std::shared_ptr<AssetBundleManifest>,
                 std::shared_ptr<engine::Mesh>, std::shared_ptr<engine::Material>,
                 std::shared_ptr<engine::Sprite>, std::shared_ptr<engine::Font>,
                 std::shared_ptr<engine::ModelAsset>>;

// The object as T, or null when it is of another kind.
template <class T>
std::shared_ptr<T> ObjectAs(const BundleObject& object) {
  const auto* held = std::get_if<std::shared_ptr<T>>(&object);
  return held ? *held : nullptr;
}

}  // namespace bundles
