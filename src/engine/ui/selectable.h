#pragma once

#include "engine/core/component.h"

namespace engine {

// Base of the interface controls the user operates.
class Selectable : public Component {
 public:
  bool interactable = true;

  // Interactable, active and enabled, and allowed by every canvas group above.
  bool IsInteractable() const;

 protected:
  Selectable() : Component(false) {}
};

}  // namespace engine
