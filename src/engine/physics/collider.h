#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Rigidbody;

// A volume of an object for ray casts and trigger contacts. While it is enabled on an active
// object it takes part in the engine's PhysicsWorld. A trigger reports objects entering, staying
// in and leaving it (OnTriggerEnter / Stay / Exit on every component of both objects) instead of
// blocking them.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The volume in world space, following the transform's position, rotation and scale.
  virtual ColliderShape worldShape() const = 0;
  // The axis-aligned world-space box around the volume.
  Bounds bounds() const { return BoundsOf(worldShape()); }
  // The body this collider moves with: a Rigidbody on its object or the nearest above it.
  Rigidbody* attachedRigidbody() const;

  // A ray cast against this collider alone (whether enabled or not, whatever its layer).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

 protected:
  Collider() : Component(false) {}
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
