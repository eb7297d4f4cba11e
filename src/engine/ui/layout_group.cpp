/*
 * Measures and arranges a group's children one axis at a time. CalculateLayoutInput totals their
 * sizes into the stored minimum, preferred and flexible values, which parents read and SetLayout
 * later shares space by, so it has to run first for the same axis. Both go through LaidOutChildren
 * and SizesOf, so they see the same children by the same rules. AcrossRow picks between stacking
 * along the row and aligning each child separately, and Place turns the resulting offsets into
 * anchored positions.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"

namespace engine {
namespace {

// A disabled LayoutElement does not count, so its object is laid out again.
bool IgnoresLayout(const GameObject& object) {
  for (const LayoutElement* e : object.GetComponents<LayoutElement>())
    if (e->isActiveAndEnabled() && e->ignoreLayout()) return true;
  return false;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> children;
  for (const auto& child : gameObject().children()) {
    if (!child->activeInHierarchy() || IgnoresLayout(*child)) continue;
    if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

float LayoutGroup::Padding(RectAxis axis) const {
  return static_cast<float>(axis == RectAxis::Horizontal ? padding_.horizontal()
                                                         : padding_.vertical());
}

float LayoutGroup::LeadingPadding(RectAxis axis) const {
  return static_cast<float>(axis == RectAxis::Horizontal ? padding_.left : padding_.top);
}

float LayoutGroup::Alignment(RectAxis axis) const {
  return axis == RectAxis::Horizontal ? HorizontalFraction(childAlignment_)
                                      : VerticalFraction(childAlignment_);
}

// A size the group does not control is reported as both minimum and preferred, so it never shrinks
// or stretches. Force-expand can still make its slot flexible, and the child is then aligned
// inside that slot.
LayoutGroup::ChildSizes LayoutGroup::SizesOf(const RectTransform& child, RectAxis axis) const {
  const int i = Index(axis);
  ChildSizes sizes{};
  if (control_[i]) {
    sizes = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
  } else {
    sizes = {child.sizeDelta()[i], child.sizeDelta()[i], 0.f};
  }
  if (expand_[i]) sizes.flexible = std::max(sizes.flexible, 1.f);
  return sizes;
}

// Across the row the largest child decides; along it sizes add up. Two children of minimum 50 with
// spacing 5 and total padding 10 give 10 + 55 + 55 - 5 = 115.
void LayoutGroup::CalculateLayoutInput(RectAxis axis) {
  const int i = Index(axis);
  const float padding = Padding(axis);
  float min = padding, preferred = padding, flexible = 0.f;
  const auto children = LaidOutChildren();
  for (const RectTransform* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    if (AcrossRow(axis)) {
      min = std::max(min, s.min + padding);
      preferred = std::max(preferred, s.preferred + padding);
      flexible = std::max(flexible, s.flexible);
    } else {
      min += s.min + spacing_;
      preferred += s.preferred + spacing_;
      flexible += s.flexible;
    }
  }
  // The loop added a spacing after each child, one more than there are gaps.
  if (!AcrossRow(axis) && !children.empty()) {
    min -= spacing_;
    preferred -= spacing_;
  }
  totalMin_[i] = min;
  totalPreferred_[i] = std::max(min, preferred);
  totalFlexible_[i] = flexible;
}

// With 200 available, 120 required, padding of 10 on both sides and alignment 0.5, the surplus is
// 60 and the start 10 + 30 = 40. A negative surplus shifts overflowing content by the same
// fraction.
float LayoutGroup::StartOffset(RectAxis axis, float requiredWithoutPadding) const {
  const float available = RectTransform::Of(gameObject()).rect().size()[Index(axis)];
  const float surplus = available - (requiredWithoutPadding + Padding(axis));
  return LeadingPadding(axis) + surplus * Alignment(axis);
}

// The size goes first, because the positioning overload reads it back from sizeDelta.
void LayoutGroup::Place(RectTransform& child, RectAxis axis, float position, float size) const {
  const int i = Index(axis);
  Vector2 delta = child.sizeDelta();
  if (delta[i] != size) {
    delta[i] = size;
    child.SetSizeDelta(delta);
  }
  Place(child, axis, position);
}

void LayoutGroup::Place(RectTransform& child, RectAxis axis, float position) const {
  const int i = Index(axis);
  const Vector2 upperLeft(0.f, 1.f);
  if (!(child.anchorMin() == upperLeft)) child.SetAnchorMin(upperLeft);
  if (!(child.anchorMax() == upperLeft)) child.SetAnchorMax(upperLeft);
  const float size = child.sizeDelta()[i];
  Vector2 anchored = child.anchoredPosition();
  // Offsets count down from the top while y points up, hence the negation. Width 100 at offset 40
  // with pivot 0.5 gives x = 90; height 20 at offset 10 gives y = -20.
  anchored[i] = axis == RectAxis::Horizontal ? position + size * child.pivot()[i]
                                             : -position - size * (1.f - child.pivot()[i]);
  child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetLayout(RectAxis axis) {
  const int i = Index(axis);
  const float size = RectTransform::Of(gameObject()).rect().size()[i];
  const float alignment = Alignment(axis);
  const auto children = LaidOutChildren();

  if (AcrossRow(axis)) {
    const float inner = size - Padding(axis);
    for (RectTransform* child : children) {
      const ChildSizes s = SizesOf(*child, axis);
      // With size 100 and padding 20, a child of minimum 30 and preferred 50 gets 50, or the inner
      // 80 when flexible.
      const float required = Clamp(inner, s.min, s.flexible > 0.f ? size : s.preferred);
      const float start = StartOffset(axis, required);
      if (control_[i]) {
        Place(*child, axis, start, required);
      } else {
        // An uncontrolled child keeps its size and is aligned within the slot: 30 wide in a slot
        // of 80 at 0.5 moves by 25.
        Place(*child, axis, start + (required - child->sizeDelta()[i]) * alignment);
      }
    }
    return;
  }

  float position = LeadingPadding(axis);
  float perFlexible = 0.f;
  const float surplus = size - totalPreferred_[i];
  if (surplus > 0.f) {
    if (totalFlexible_[i] == 0.f) {
      position = StartOffset(axis, totalPreferred_[i] - Padding(axis));
    } else {
      // A surplus of 100 over flexibilities 1 and 3 gives 25 per unit, so the children gain 25 and
      // 75.
      perFlexible = surplus / totalFlexible_[i];
    }
  }
  float minToPreferred = 0.f;
  // The check avoids dividing by zero. Totals of 100 and 200 in a size of 150 give 0.5, so each
  // child lands halfway between its minimum and preferred size.
  if (totalMin_[i] != totalPreferred_[i])
    minToPreferred = Clamp01((size - totalMin_[i]) / (totalPreferred_[i] - totalMin_[i]));
  for (RectTransform* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    const float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
    if (control_[i]) {
      Place(*child, axis, position, childSize);
    } else {
      Place(*child, axis, position + (childSize - child->sizeDelta()[i]) * alignment);
    }
    // Advances by the slot, not by the child's own size, so uncontrolled children keep their share
    // of the space.
    position += childSize + spacing_;
  }
}

}  // namespace engine
