#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/asset_kind.h"
#include "engine/core/object.h"
#include "platform/result.h"

namespace engine {

// A place scene files take shared assets from: the shipped assets folder, or the bundle a
// template came out of. Loading the same name and kind twice gives the same asset while it
// is in use.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // What the place calls itself in messages ("the shipped assets folder", "bundle content/a/b").
  virtual std::string placeName() const = 0;
  // The asset as the kind asks for it; the failure says why (no such asset, damaged, of another
  // kind), without repeating the name.
  virtual platform::Result<std::shared_ptr<Object>> LoadAsset(std::string_view name,
                                                              AssetKind kind) = 0;
};

}  // namespace engine
