#pragma once

namespace engine {

class TypeRegistry;

// Collider (BoxCollider, SphereCollider) and Rigidbody with their fields, and the LayerMask struct.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
