#pragma once

#include <string>

#include "backends/backend_only.h"
#include "platform/tracking/target_parameters.h"

namespace platform {

// Why these parameters make no image target, or empty when they do.
inline std::string ImageTargetParametersError(const ImageTargetParameters& parameters) {
  if (!parameters.image || parameters.image->width <= 0 || parameters.image->height <= 0 ||
      parameters.image->rgba.size() !=
          static_cast<std::size_t>(parameters.image->width) * parameters.image->height * 4)
    return "the image target '" + parameters.name + "' has no picture";
  if (!(parameters.scale > 0))
    return "the image target '" + parameters.name + "' needs a positive scale";
  return {};
}

}  // namespace platform
