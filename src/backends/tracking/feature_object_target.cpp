/*
 * Creates object targets on the heap under shared ownership, moving the strings and features in.
 * The constructor is private, which rules out std::make_shared and calls for a plain new.
 */
#include "backends/tracking/feature_object_target.h"

namespace platform {

std::shared_ptr<FeatureObjectTarget> FeatureObjectTarget::Create(std::string name, std::string uid,
                                                                 std::string meta, float scale,
                                                                 ObjectFeatures features) {
  return std::shared_ptr<FeatureObjectTarget>(new FeatureObjectTarget(
      std::move(name), std::move(uid), std::move(meta), scale, std::move(features)));
}

}  // namespace platform
