/*
 * Offers one stored pose in both local and world terms. Only the local position, rotation and
 * scale are state; Euler angles and directions are converted to quaternions and pass through the
 * rotation setters. The world matrix is filled in lazily by const readers, which is why its fields
 * are mutable. Parent and child links are not held here but read from the owning scene object.
 */
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// The axes along which a translation or rotation is measured: the scene's, or the transform's own
// turned ones.
enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World readings are cached and recomputed after a change of this transform or an ancestor.
class Transform : public Component {
 public:
  Transform() : Component(false) {}

  // Local readings.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& value);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& value);
  // Computed from the quaternion, so angles written earlier may come back as a different triple
  // for the same rotation.
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& value);

  // World readings.
  Vector3 position() const;
  void SetPosition(const Vector3& value);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // Taken from the world matrix. Rotated children of unevenly scaled parents can be skewed, which
  // three factors cannot fully express.
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // The three axes come from the rotation alone, so scaling does not change their length.
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

  // Refers to the cache itself: a later change followed by a new reading overwrites it, so copy
  // the matrix to keep an old pose.
  const Matrix4x4& localToWorldMatrix() const;
  // Inverted anew on each call; keep the result when converting many points.
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  // Points take position, rotation and scale, directions only rotation, vectors rotation and
  // scale. For an unrotated object at (5, 0, 0) with scale 2, (1, 0, 0) becomes (7, 0, 0) as a
  // point, (1, 0, 0) as a direction and (2, 0, 0) as a vector.
  Vector3 TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
  }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  // Turns at most `maxDegrees` towards `target` (world rotation).
  void RotateTowards(const Quaternion& target, float maxDegrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());
  // Places the object at the pose a world matrix describes (position, rotation, scale).
  void SetFromMatrix(const Matrix4x4& localToWorld);

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  // Finds a descendant by a "/"-separated path of child names.
  Transform* Find(std::string_view path) const;

 private:
  friend class SceneManager;
  void MarkDirty();

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  // Set while localToWorld_ may be stale. It starts true so that the identity placeholder is
  // replaced on the first reading.
  mutable bool dirty_ = true;
};

}  // namespace engine
