#pragma once

#include "engine/ui/rect_transform.h"

namespace engine {

// A component that tells automatic layout how big its element wants to be. Values below 0 mean
// "no opinion"; among the sources on one object the highest priority with an opinion wins, and
// equal priorities take the largest value.
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;

  // Called bottom-up before any size along `axis` is read, so that groups can total their children.
  virtual void CalculateLayoutInput(RectAxis) {}
  virtual float minSize(RectAxis) const { return -1.f; }
  virtual float preferredSize(RectAxis) const { return -1.f; }
  virtual float flexibleSize(RectAxis) const { return -1.f; }
  virtual int layoutPriority() const { return 0; }
};

// A component that sets sizes or positions during automatic layout, top-down. Self controllers
// (fitters) size their own element and run before the other controllers of the same object.
class LayoutController {
 public:
  virtual ~LayoutController() = default;

  virtual void SetLayout(RectAxis axis) = 0;
  virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
