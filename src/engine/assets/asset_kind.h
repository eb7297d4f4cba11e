#pragma once

#include <optional>
#include <string_view>
#include <typeindex>

namespace engine {

// The kinds of shared asset a scene file can name. The field's type decides the kind, and so
// what a file is made into: a picture named by a Sprite field becomes a sprite of the whole
// picture, named by a Texture field a texture.
enum class AssetKind { Texture, Sprite, Material, Mesh, AudioClip, VideoClip, Font, Model };

std::string_view AssetKindName(AssetKind kind);
// The kind of a field that holds std::shared_ptr<T>; nothing for types that are no asset.
std::optional<AssetKind> AssetKindOf(std::type_index type);

}  // namespace engine
