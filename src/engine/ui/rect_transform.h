#pragma once

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

constexpr int Index(RectAxis axis) { return static_cast<int>(axis); }

// The rectangle of an interface element, placed inside the rectangle of its parent object.
// It sits beside the object's Transform: the Transform's local position is where the pivot lies
// in the parent's space, so moving the Transform (or tweening it) moves the rectangle and the
// anchored position reads the move back.
//
//   size           = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot position = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                    + anchoredPosition
//
// Anchors are fractions of the parent's size with the origin at the lower left. When the parent
// has no RectTransform its rectangle counts as zero-sized at the origin. Changing the size, the
// anchors or the pivot keeps the anchored position of this element and of every element below it.
class RectTransform : public Component {
 public:
  RectTransform() : Component(false) {}

  // The object's RectTransform, added when it has none yet.
  static RectTransform& Of(GameObject& object);

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 value);

  // Edges relative to the anchors: offsetMin is the lower-left corner, offsetMax the upper-right.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 value);

  // The rectangle in this element's own space (origin at the pivot).
  Rect rect() const;
  // Makes the size along `axis` equal to `size` without touching the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // Corners in the order lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The point of the element's plane seen along the world z axis from the world point (x, y),
  // in the element's own space; none when the element is seen edge-on. On screen-space canvases
  // world units are screen pixels, so this maps a screen point into the element.
  std::optional<Vector2> ProjectToLocal(Vector2 point) const;
  // Whether the projected point lies on the rectangle (half-open: lower and left edges inside).
  bool ContainsWorldPoint(Vector2 point) const;

  // The RectTransform of the parent object, if it has one.
  RectTransform* parentRectTransform() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 ParentSize() const;
  // Where the anchored position is measured from, in the parent's space.
  Vector2 AnchorReference() const;
  void PlacePivot(Vector2 anchoredPosition);
  // Applies a change of size, anchors or pivot, keeping the anchored positions of this element
  // and its descendants, and asks for a layout pass.
  template <class Change>
  void ChangeShape(Change&& change);
  void MarkLayoutDirty();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
