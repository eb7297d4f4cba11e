#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/gestures/finger.h"

namespace engine {

class TouchGestures;
class TouchSelectable;

// Which of the current fingers a gesture component takes, by the four settings those components
// carry under the same names.
struct FingerFilter {
  // Drop fingers that began over the interface.
  bool IgnoreStartedOverGui = true;
  // Drop fingers now over the interface.
  bool IgnoreIsOverGui = false;
  // 0: any number; otherwise no finger at all unless exactly this many pass.
  int RequiredFingerCount = 0;
  // Only while this object is selected; none: always.
  Ref<TouchSelectable> RequiredSelectable;

  std::vector<const Finger*> GetFingers(const TouchGestures& gestures) const;
};

}  // namespace engine
