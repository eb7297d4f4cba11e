#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"

namespace engine {

// Where a scene file found an asset: the shipped assets folder or the bundle its template came
// out of, and the asset's name there. Kept beside the assets so that a written file names them
// as they were read.
struct AssetOrigin {
  enum class Place { Shipped, Bundle };
  Place place = Place::Shipped;
  std::string name;
  bool operator==(const AssetOrigin&) const = default;
};

void NoteAssetOrigin(const Object& asset, AssetOrigin origin);
// Nothing for assets made in code.
std::optional<AssetOrigin> AssetOriginOf(const Object& asset);

}  // namespace engine
