#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class UIOrientationElement;

// Passes an orientation to every orientation element of the loaded scenes; the scene wires the
// orientation listener's events to these operations.
class UIOrientationManager : public engine::Component {
 public:
  UIOrientationManager() : Component(false) {}

  void Portrait();
  void LandscapeLeft();
  void LandscapeRight();

  std::vector<engine::Ref<UIOrientationElement>> uIOrientationElements;

 protected:
  void Awake() override;

 private:
  template <class Turn>
  void ForEachElement(Turn&& turn);
};
