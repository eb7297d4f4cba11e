/*
 * Derives an element's rectangle from its anchors, size delta and pivot each time it is asked for,
 * walking up through the parents' rectangles; nothing is cached. The position lives in the
 * Transform alone: the anchored position is the local position minus a reference point computed
 * from the parent. A change of shape therefore moves the reference points of the elements below,
 * so the shape setters go through ChangeShape, which reads the anchored positions, applies the
 * change and puts them back.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  // Elements placed below before this object had a rectangle were measured from a zero-sized one
  // at its origin; they keep their anchored positions once it has one.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  object.VisitTree(true, [&](const GameObject& o) {
    if (auto* r = o.GetComponent<RectTransform>()) kept.emplace_back(r, r->anchoredPosition());
    return true;
  });
  // Adding the component turns the children's reference point from zero into a point of a 100 by
  // 100 rectangle. A child at local (10, 10) with both anchors at (0, 0) now measures from (-50,
  // -50), so restoring its anchored position moves it to (-40, -40).
  RectTransform& added = *object.AddComponent<RectTransform>();
  for (auto& [r, position] : kept) r->PlacePivot(position);
  return added;
}

RectTransform* RectTransform::parentRectTransform() const {
  GameObject* parent = gameObject().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
  const RectTransform* parent = parentRectTransform();
  return parent ? parent->rect().size() : Vector2::zero();
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRectTransform();
  if (!parent) return Vector2::zero();
  const Rect parentRect = parent->rect();
  // The pivot chooses a point between the two anchors and drops out when they coincide: anchors 0
  // and 1 with pivot 0.25 give a quarter of the parent's size.
  const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return Vector2(parentRect.x, parentRect.y) + Vector2::Scale(parentRect.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
  return Vector2(transform().localPosition()) - AnchorReference();
}

void RectTransform::PlacePivot(Vector2 anchoredPosition) {
  const Vector2 local = AnchorReference() + anchoredPosition;
  transform().SetLocalPosition(Vector3(local, transform().localPosition().z));
}

void RectTransform::SetAnchoredPosition(Vector2 value) { PlacePivot(value); }

template <class Change>
void RectTransform::ChangeShape(Change&& change) {
  // Every anchored position below depends on this rectangle; read them all before it changes.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  gameObject().VisitTree(true, [&](const GameObject& o) {
    if (auto* r = o.GetComponent<RectTransform>()) kept.emplace_back(r, r->anchoredPosition());
    return true;
  });
  change();
  // The order of restoring is free, since a reference point depends on the parent's size and pivot
  // but not on its position.
  for (auto& [r, position] : kept) r->PlacePivot(position);
  MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vector2 value) {
  ChangeShape([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
  ChangeShape([&] { anchorMax_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  ChangeShape([&] { sizeDelta_ = value; });
}

void RectTransform::SetPivot(Vector2 value) {
  ChangeShape([&] { pivot_ = value; });
}

// The parent's size cancels out between the corner and its anchor, leaving only the size delta's
// share on this side of the pivot.
Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 shift = value - offsetMin();
  // Moving the pivot by this share keeps the opposite edge still. With size delta 100, pivot 0.5
  // and position 0, raising the offset from -50 to -30 gives size delta 80 and position 10, so the
  // upper edge stays at 50.
  const Vector2 position = anchoredPosition() + Vector2::Scale(shift, Vector2::one() - pivot_);
  SetSizeDelta(sizeDelta_ - shift);
  SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 shift = value - offsetMax();
  const Vector2 position = anchoredPosition() + Vector2::Scale(shift, pivot_);
  SetSizeDelta(sizeDelta_ + shift);
  SetAnchoredPosition(position);
}

Rect RectTransform::rect() const {
  // Nothing is clamped: a size delta more negative than the anchored share of the parent gives a
  // negative size.
  const Vector2 size = Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = Index(axis);
  Vector2 delta = sizeDelta_;
  // Solves the size formula for the delta: a size of 150 in a parent 200 wide, with anchors 0 and
  // 1, needs a delta of -50.
  delta[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
          Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = transform().TransformPoint(c);
  return corners;
}

std::optional<Vector2> RectTransform::ProjectToLocal(Vector2 point) const {
  const Vector3 origin = transform().position();
  const Vector3 normal = transform().TransformDirection(Vector3::forward());
  if (std::fabs(normal.z) < 1e-6f) return std::nullopt;
  const Vector3 start(point, 0.f);
  // Intersects the line through the point along z with the element's plane. The divisor is the
  // normal's z, hence the edge-on test above; the distance may be negative, as the plane can lie
  // on either side of z 0.
  const float distance = Vector3::Dot(origin - start, normal) / normal.z;
  return Vector2(transform().InverseTransformPoint(start + Vector3::forward() * distance));
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
  const auto local = ProjectToLocal(point);
  return local && rect().Contains(*local);
}

void RectTransform::OnEnable() { MarkLayoutDirty(); }
void RectTransform::OnDisable() { MarkLayoutDirty(); }

void RectTransform::MarkLayoutDirty() { engine().system<UiSystem>().MarkLayoutDirty(); }

}  // namespace engine
