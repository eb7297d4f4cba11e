#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct FieldValue;
struct PersistentCall;
// Elements of a list field, or the fields of a registered struct in registration order.
using FieldValues = std::vector<FieldValue>;

// The value of one configurable field, independent of the C++ type that holds it. Scene files,
// copies and tools all read and write fields through this one shape. Enums travel as int;
// references as a weak reference to the object (or component) they name; shared assets
// (textures, meshes, clips, ...) as the asset itself; scene events as their persistent calls.
struct FieldValue {
  using Data = std::variant<std::monostate, bool, int, float, double, std::string, Vector2, Vector3,
                            Vector4, Quaternion, Color, Rect, Ref<Object>, std::shared_ptr<Object>,
                            FieldValues, std::vector<PersistentCall>>;
  Data data;

  FieldValue() = default;
  // clang-format off
  template <class V>
    requires std::is_constructible_v<Data, V&&> && (!std::is_same_v<std::decay_t<V>, FieldValue>)
  FieldValue(V&& value) : data(std::forward<V>(value)) {}
  // clang-format on

  template <class V>
  const V* As() const {
    return std::get_if<V>(&data);
  }
  template <class V>
  V* As() {
    return std::get_if<V>(&data);
  }
  bool empty() const { return std::holds_alternative<std::monostate>(data); }
};

// A listener composed in a scene file: an operation of a target object, found by name, and the
// value for the operation's parameter (empty for operations without one). Arguments are values
// of the same model as fields, so a parameter may be of any type a field may be.
struct PersistentCall {
  Ref<Object> target;
  std::string operation;
  FieldValue argument;
};

}  // namespace engine
