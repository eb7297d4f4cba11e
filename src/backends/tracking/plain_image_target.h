#pragma once

#include <memory>

#include "backends/backend_only.h"
#include "platform/tracking/target.h"
#include "platform/tracking/target_parameters.h"

namespace platform {

// An image target with nothing computed from its picture: what the scripted tracker follows.
class PlainImageTarget : public ImageTarget {
 public:
  static std::shared_ptr<ImageTarget> Create(const ImageTargetParameters& parameters) {
    return std::shared_ptr<ImageTarget>(new PlainImageTarget(parameters));
  }

 private:
  explicit PlainImageTarget(const ImageTargetParameters& p)
      : ImageTarget(p.name, p.uid, p.meta, p.scale, {p.image}) {}
};

}  // namespace platform
