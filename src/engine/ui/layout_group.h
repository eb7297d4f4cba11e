#pragma once

#include <vector>

#include "engine/ui/layout_component.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// Space kept free inside a layout group's rectangle.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Lays out the child rectangles of its object in a row (horizontal) or a column (vertical).
//
// Each active child that does not ignore layout contributes its minimum, preferred and flexible
// sizes (LayoutUtility) where the group controls that size, and its current size otherwise;
// force-expand makes every child at least flexible 1. Along the row the group's own rectangle is
// shared out: between the children's minimum and preferred sizes in proportion while it is
// smaller than the preferred total, and the surplus beyond that to the flexible children in
// proportion to their flexibility (children without flexibility leave the surplus to the
// alignment). Across the row each child fills the inner size when flexible, or takes its
// preferred size, and is placed by the alignment. Children are anchored to the group's upper
// left corner. The group's own sizes, for the element above it, are the children's totals plus
// padding and spacing.
class LayoutGroup : public LayoutComponent, public LayoutSource, public LayoutController {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset value) { Change(padding_, value); }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor value) { Change(childAlignment_, value); }
  float spacing() const { return spacing_; }
  void SetSpacing(float value) { Change(spacing_, value); }
  bool childControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool value) { Change(control_[0], value); }
  bool childControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool value) { Change(control_[1], value); }
  bool childForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool value) { Change(expand_[0], value); }
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool value) { Change(expand_[1], value); }

  // The children the group lays out, in child order.
  std::vector<RectTransform*> LaidOutChildren() const;

  void CalculateLayoutInput(RectAxis axis) override;
  float minSize(RectAxis axis) const override { return totalMin_[Index(axis)]; }
  float preferredSize(RectAxis axis) const override { return totalPreferred_[Index(axis)]; }
  float flexibleSize(RectAxis axis) const override { return totalFlexible_[Index(axis)]; }
  void SetLayout(RectAxis axis) override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct ChildSizes {
    float min;
    float preferred;
    float flexible;
  };
  ChildSizes SizesOf(const RectTransform& child, RectAxis axis) const;
  bool AcrossRow(RectAxis axis) const { return (axis == RectAxis::Vertical) != vertical_; }
  float Padding(RectAxis axis) const;
  float LeadingPadding(RectAxis axis) const;
  float Alignment(RectAxis axis) const;
  float StartOffset(RectAxis axis, float requiredWithoutPadding) const;
  void Place(RectTransform& child, RectAxis axis, float position, float size) const;
  void Place(RectTransform& child, RectAxis axis, float position) const;

  bool vertical_;
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  float spacing_ = 0.f;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
  float totalMin_[2] = {0.f, 0.f};
  float totalPreferred_[2] = {0.f, 0.f};
  float totalFlexible_[2] = {0.f, 0.f};
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
