/*
 * Describes the physics components and the LayerMask struct to the type registry, each with its
 * names and its configurable fields. Instantiate copies components through these entries, so state
 * left out, such as the controller's grounded flag, starts fresh in a copy.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/reflection/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
  r.RegisterStruct<LayerMask>("LayerMask", "engine.LayerMask").Field("value", &LayerMask::value);

  // Collider is abstract and cannot be created itself. The box and sphere entries name it as their
  // second type argument instead of listing isTrigger again.
  r.Register<Collider>("Collider", "engine.Collider").Field("isTrigger", &Collider::isTrigger);
  r.Register<BoxCollider, Collider>("BoxCollider", "engine.BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  r.Register<SphereCollider, Collider>("SphereCollider", "engine.SphereCollider")
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  r.Register<Rigidbody>("Rigidbody", "engine.Rigidbody")
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity);
  r.Register<CharacterController>("CharacterController", "engine.CharacterController")
      .Field("height", &CharacterController::height);
}

}  // namespace engine
