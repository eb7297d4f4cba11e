/*
 * Connects a collider to the physics world, which it joins when enabled and leaves when disabled,
 * and answers ray casts against its own current world shape.
 */
#include "engine/physics/collider.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
  const std::optional<ShapeHit> hit = RaycastShape(worldShape(), ray);
  // The shape test knows no range, so the limit is applied here; a hit exactly at maxDistance
  // counts.
  if (!hit || hit->distance > maxDistance) return std::nullopt;
  return RaycastHit{ray.GetPoint(hit->distance), hit->normal, hit->distance, this, &transform()};
}

void Collider::OnEnable() { engine().system<PhysicsWorld>().Add(*this); }

// Remove also ends the collider's open contacts, so exit hooks run during this call.
void Collider::OnDisable() { engine().system<PhysicsWorld>().Remove(*this); }

}  // namespace engine
