#pragma once

#include <memory>
#include <typeindex>

namespace engine {

class GameObject;
class Object;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Enum,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Rect,
  Reference,
  Asset,
  List,
  Struct,
  Event,
};

// What a field holds. Enum, struct and reference types are named by their C++ type and looked up
// in the registry when needed, so a field may be declared before the type it uses is registered.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  // The enum, the struct, the referenced type, or the asset type (Texture, Sprite, Material,
  // Mesh, AudioClip, VideoClip, Font); typeid(void) for the other kinds.
  std::type_index type = typeid(void);
  // Lists: the element type.
  std::shared_ptr<const FieldType> element;
  // References: whether an object is of the referenced type, and the object of that type on a
  // scene object (the scene object itself, or its first component of the type).
  bool (*accepts)(const Object&) = nullptr;
  Object* (*findOn)(GameObject&) = nullptr;
};

}  // namespace engine
