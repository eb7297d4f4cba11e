#pragma once

#include "engine/core/component.h"

namespace engine {

// Makes an object with a collider selectable by touch: a finger that touches down on the
// collider, as the main camera sees it, selects it; one that touches down anywhere else outside
// the interface deselects it. Gesture components that require it act only while it is selected.
class TouchSelectable : public Component {
 public:
  bool isSelected = false;

  void Select() { isSelected = true; }
  void Deselect() { isSelected = false; }

 protected:
  void Update() override;
};

}  // namespace engine
