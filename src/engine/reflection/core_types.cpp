/*
 * Describes the built-in scene types to the registry as getter/setter pairs, so field writes go
 * through the setters.
 */
#include "engine/reflection/core_types.h"

#include "engine/core/transform.h"
#include "engine/reflection/type_registry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& r) {
  // SetActive can be called under two names: "active", the operation its property adds, and
  // "SetActive".
  r.Register<GameObject>("GameObject", "engine.GameObject")
      .Property("name", &GameObject::name, &GameObject::SetName)
      .Property("tag", &GameObject::tag, &GameObject::SetTag)
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Property("active", &GameObject::activeSelf, &GameObject::SetActive)
      .Operation("SetActive", &GameObject::SetActive);
  r.Register<Component>("Component", "engine.Component")
      .Property("enabled", &Component::enabled, &Component::SetEnabled);
  // Only local values are fields, so a copied child keeps its place relative to its copied parent.
  r.Register<Transform>("Transform", "engine.Transform")
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine
