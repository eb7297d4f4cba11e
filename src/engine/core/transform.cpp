/*
 * Keeps a pose relative to the parent and derives the world matrix from it on demand. Local
 * setters store a value and mark the subtree dirty; the next matrix reading climbs to the nearest
 * clean ancestor, then rebuilds and caches on the way back down. World setters first convert into
 * the parent's space and end in the local setters, so invalidation stays in one place. Parent and
 * children are read from the scene object, and changes to the hierarchy go through the scene
 * manager.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/scene/scene_manager.h"

namespace engine {

void Transform::MarkDirty() {
  if (dirty_) return;  // descendants are already dirty when this one is
  dirty_ = true;
  for (const auto& child : gameObject().children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& value) {
  localPosition_ = value;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
  // Normalized on every write, so rounding errors from many small turns cannot build up into a
  // non-unit quaternion.
  localRotation_ = Quaternion::Normalize(value);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& value) {
  localScale_ = value;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    // The recursion cleans the parent before this transform turns clean. MarkDirty's early return
    // relies on that: it may stop at a dirty transform because nothing below it was cached in the
    // meantime.
    localToWorld_ = p ? p->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorldMatrix();
  return Vector3(m(0, 3), m(1, 3), m(2, 3));
}

void Transform::SetPosition(const Vector3& value) {
  const Transform* p = parent();
  // With an unrotated parent at (10, 0, 0) and scale 2, the world position (14, 0, 0) is stored as
  // (2, 0, 0).
  SetLocalPosition(p ? p->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  // Multiplies the rotations up the chain instead of reading the matrix, so scale cannot distort
  // the result. Nothing is cached here; the cost grows with depth.
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& value) {
  const Transform* p = parent();
  // Solves parent * local = value for local, hence the inverse on the left.
  SetLocalRotation(p ? Quaternion::Inverse(p->rotation()) * value : value);
}

Vector3 Transform::lossyScale() const { return localToWorldMatrix().GetLossyScale(); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetRotation(rotation);
  SetPosition(position);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  // Undoes rotation only, so the length is kept. InverseTransformVector also undoes scale: at
  // scale 2 without rotation, (2, 0, 0) stays as it is here but becomes (1, 0, 0) there.
  return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return localToWorldMatrix().Inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  SetPosition(position() +
              (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion delta = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // The side of the multiplication picks the axes: delta on the right turns about the
    // transform's own axes, delta on the left about the world's.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion delta = Quaternion::AngleAxis(angle, axis);
  // Swings the offset from the pivot: for point (1, 0, 0), position (3, 0, 0) and 180 degrees
  // about y, the offset (2, 0, 0) becomes (-2, 0, 0) and the position (-1, 0, 0).
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::RotateTowards(const Quaternion& target, float maxDegrees) {
  SetRotation(Quaternion::RotateTowards(rotation(), target, maxDegrees));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 direction = worldPosition - position();
  // A target at practically the same position gives no direction to look in, so the rotation is
  // left alone.
  if (direction.SqrMagnitude() < kEpsilon) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

void Transform::SetFromMatrix(const Matrix4x4& localToWorld) {
  Vector3 scale = localToWorld.GetLossyScale();
  Vector3 parentScale = parent() ? parent()->lossyScale() : Vector3::one();
  SetPositionAndRotation(localToWorld.GetPosition(), localToWorld.GetRotation());
  // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be divided
  // out, so the world value is used as it is.
  auto ratio = [](float s, float p) { return p == 0.f ? s : s / p; };
  SetLocalScale(Vector3(ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y),
                        ratio(scale.z, parentScale.z)));
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  gameObject().parts().scenes->Reparent(
      gameObject(), newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject().children();
  // Out-of-range indices, negative ones included, give null.
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[index]->transform();
}

int Transform::GetSiblingIndex() const {
  return gameObject().parts().scenes->SiblingIndex(gameObject());
}

void Transform::SetSiblingIndex(int index) {
  gameObject().parts().scenes->MoveSibling(gameObject(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // "Body/Arm" looks for "Body" among the children, then "Arm" among that one's children. The
  // first match at each level is final: if the first "Body" has no "Arm", the result is null even
  // when a second "Body" has one. An empty path returns this transform.
  while (!path.empty() && current) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject().children())
      if (child->name() == part) {
        next = &child->transform();
        break;
      }
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace engine
