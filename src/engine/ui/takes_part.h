#pragma once

#include "engine/core/component.h"

namespace engine {

// The interfaces of the interface model (layout sources and controllers, pointer handlers) are
// implemented by components; one takes part while its component is active and enabled.
template <class Part>
bool TakesPart(const Part* part) {
  const auto* component = dynamic_cast<const Component*>(part);
  return component && component->isActiveAndEnabled();
}

}  // namespace engine
