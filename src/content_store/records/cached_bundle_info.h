#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace bundles {
class AssetBundle;
}

namespace Orvanta::SceneManagement {

// Run-time information about one content bundle; never stored.
struct CachedBundleInfo {
  // The bundle once it is loaded into memory; null before.
  std::shared_ptr<bundles::AssetBundle> assetBundle;
  // The target object whose content loader made the bundle's record.
  engine::Ref<engine::Transform> parentTrackable;
  // Whether the bundle's current version is in the bundle cache.
  bool locallyAvailable = false;
};

}  // namespace Orvanta::SceneManagement
