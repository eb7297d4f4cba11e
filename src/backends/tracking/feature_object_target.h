#pragma once

#include <memory>

#include "backends/backend_only.h"
#include "backends/tracking/object_features.h"
#include "platform/tracking/target.h"

namespace platform {

// An object target with the features the OpenCV object tracker recognises and follows it by, in
// the model's units (the tracker multiplies them by the target's scale).
class FeatureObjectTarget : public ObjectTarget {
 public:
  static std::shared_ptr<FeatureObjectTarget> Create(std::string name, std::string uid,
                                                     std::string meta, float scale,
                                                     ObjectFeatures features);

  const ObjectFeatures& features() const { return features_; }

 private:
  FeatureObjectTarget(std::string name, std::string uid, std::string meta, float scale,
                      ObjectFeatures features)
      : ObjectTarget(std::move(name), std::move(uid), std::move(meta), scale),
        features_(std::move(features)) {}
  ObjectFeatures features_;
};

}  // namespace platform
