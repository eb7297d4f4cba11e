#pragma once

#include "engine/ui/layout_component.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

// Overrides the sizes automatic layout reads for its element (priority 1, above the element's
// own content). Values below 0 are unset and leave the say to the content.
class LayoutElement : public LayoutComponent, public LayoutSource {
 public:
  // An ignored element is left out of its parent's layout group and keeps its own rectangle.
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool value) { Change(ignoreLayout_, value); }
  float minWidth() const { return min_[0]; }
  void SetMinWidth(float value) { Change(min_[0], value); }
  float minHeight() const { return min_[1]; }
  void SetMinHeight(float value) { Change(min_[1], value); }
  float preferredWidth() const { return preferred_[0]; }
  void SetPreferredWidth(float value) { Change(preferred_[0], value); }
  float preferredHeight() const { return preferred_[1]; }
  void SetPreferredHeight(float value) { Change(preferred_[1], value); }
  float flexibleWidth() const { return flexible_[0]; }
  void SetFlexibleWidth(float value) { Change(flexible_[0], value); }
  float flexibleHeight() const { return flexible_[1]; }
  void SetFlexibleHeight(float value) { Change(flexible_[1], value); }
  void SetLayoutPriority(int value) { Change(priority_, value); }

  float minSize(RectAxis axis) const override { return min_[Index(axis)]; }
  float preferredSize(RectAxis axis) const override { return preferred_[Index(axis)]; }
  float flexibleSize(RectAxis axis) const override { return flexible_[Index(axis)]; }
  int layoutPriority() const override { return priority_; }

 private:
  bool ignoreLayout_ = false;
  float min_[2] = {-1.f, -1.f};
  float preferred_[2] = {-1.f, -1.f};
  float flexible_[2] = {-1.f, -1.f};
  int priority_ = 1;
};

}  // namespace engine
