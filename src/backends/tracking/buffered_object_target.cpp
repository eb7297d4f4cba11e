/*
 * Builds an object target once its model is known to be at hand. Create does the checking and the
 * constructor is private, so a target made here starts with a non-empty model under its objPath.
 */
#include "backends/tracking/buffered_object_target.h"

namespace platform {

BufferedObjectTarget::BufferedObjectTarget(const ObjectTargetParameters& parameters)
    : ObjectTarget(parameters.name, parameters.uid, parameters.meta, parameters.scale),
      buffers_(parameters.buffers),
      objPath_(parameters.objPath) {}

Result<std::shared_ptr<ObjectTarget>> BufferedObjectTarget::Create(
    const ObjectTargetParameters& parameters) {
  // A null entry or an empty buffer counts as missing; testing in this order keeps the end
  // iterator and a null pointer from being dereferenced.
  const auto model = parameters.buffers.find(parameters.objPath);
  if (model == parameters.buffers.end() || !model->second || model->second->size() == 0)
    return Result<std::shared_ptr<ObjectTarget>>::Failure("no model file '" + parameters.objPath +
                                                          "' among the object's files");
  return Result<std::shared_ptr<ObjectTarget>>::Success(
      std::shared_ptr<ObjectTarget>(new BufferedObjectTarget(parameters)));
}

}  // namespace platform
