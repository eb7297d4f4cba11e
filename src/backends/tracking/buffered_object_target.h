#pragma once

#include <memory>

#include "backends/backend_only.h"
#include "platform/result.h"
#include "platform/tracking/target.h"
#include "platform/tracking/target_parameters.h"

namespace platform {

// An object target that keeps its model files; trackers read the model from them.
class BufferedObjectTarget : public ObjectTarget {
 public:
  // Fails when the model named by `objPath` is not among the buffers or is empty.
  static Result<std::shared_ptr<ObjectTarget>> Create(const ObjectTargetParameters& parameters);

  const TrackingBufferDictionary& buffers() const { return buffers_; }
  const std::string& objPath() const { return objPath_; }

 private:
  explicit BufferedObjectTarget(const ObjectTargetParameters& parameters);
  TrackingBufferDictionary buffers_;
  std::string objPath_;
};

}  // namespace platform
