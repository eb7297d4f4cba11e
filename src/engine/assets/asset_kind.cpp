/*
 * Maps asset kinds to their names and C++ asset types to kinds; the two directions are
 * independent, so a new kind needs an entry in both.
 */
#include "engine/assets/asset_kind.h"

#include "engine/assets/font.h"
#include "engine/assets/model_asset.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace engine {

std::string_view AssetKindName(AssetKind kind) {
  // Without a default case, compilers can warn when an enumerator is left out.
  switch (kind) {
    case AssetKind::Texture:
      return "Texture";
    case AssetKind::Sprite:
      return "Sprite";
    case AssetKind::Material:
      return "Material";
    case AssetKind::Mesh:
      return "Mesh";
    case AssetKind::AudioClip:
      return "AudioClip";
    case AssetKind::VideoClip:
      return "VideoClip";
    case AssetKind::Font:
      return "Font";
    case AssetKind::Model:
      return "Model";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

// Types are compared exactly, so a derived class needs its own entry, as `Texture2D` has beside
// `Texture`.
std::optional<AssetKind> AssetKindOf(std::type_index type) {
  if (type == typeid(Texture) || type == typeid(Texture2D)) return AssetKind::Texture;
  if (type == typeid(Sprite)) return AssetKind::Sprite;
  if (type == typeid(Material)) return AssetKind::Material;
  if (type == typeid(Mesh)) return AssetKind::Mesh;
  if (type == typeid(AudioClip)) return AssetKind::AudioClip;
  if (type == typeid(VideoClip)) return AssetKind::VideoClip;
  if (type == typeid(Font)) return AssetKind::Font;
  if (type == typeid(ModelAsset)) return AssetKind::Model;
  return std::nullopt;
}

}  // namespace engine
