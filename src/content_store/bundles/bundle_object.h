#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "content_store/bundles/asset_bundle_manifest.h"
#include "engine/audio/audio_clip.h"
#include "engine/reflection/object_template.h"
#include "engine/render/texture2d.h"

namespace bundles {

// A text object of a bundle.
struct TextAsset {
  std::string name;
  std::string text;
};

// A video object of a bundle, written out as a file so that a video player can open it. The
// file's name is the object's name, so its extension tells the container format.
struct VideoFile {
  std::string name;
  std::filesystem::path path;
};

// What loading a bundle object gives, by its kind.
using BundleObject = std::variant<std::shared_ptr<engine::ObjectTemplate>, std::shared_ptr<engine::Texture2D>,
                                  std::shared_ptr<VideoFile>, std::shared_ptr<engine::AudioClip>,
                                  std::shared_ptr<TextAsset>, std::shared_ptr<AssetBundleManifest>>;

// The object as T, or null when it is of another kind.
template <class T>
std::shared_ptr<T> ObjectAs(const BundleObject& object) {
  const auto* held = std::get_if<std::shared_ptr<T>>(&object);
  return held ? *held : nullptr;
}

}  // namespace bundles
