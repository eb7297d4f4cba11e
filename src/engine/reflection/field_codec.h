/*
 * Converts between C++ members and FieldValue, with the codec picked at compile time from the
 * member's type. Type describes the field, Get reads it out, and Set decodes a value into it,
 * returning false when the value does not fit. Lists recurse into the codec of their element and
 * structs go through the registry's description of them, so nested data is handled to any depth.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/events/scene_event.h"
#include "engine/reflection/field_type.h"
#include "engine/reflection/field_value.h"

namespace engine {

class TypeRegistry;

// Struct fields are read and written through the struct's registered description.
FieldValue GetStructFields(const TypeRegistry& registry, std::type_index type,
                           const void* instance);
bool SetStructFields(const TypeRegistry& registry, std::type_index type, void* instance,
                     const FieldValue& value);

namespace reflection_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// A reference declared as plain Object accepts everything, which is settled at compile time; other
// types are tested against the object's runtime type.
template <class T>
bool Accepts(const Object& object) {
  if constexpr (std::is_base_of_v<T, Object>)
    return true;
  else
    return dynamic_cast<const T*>(&object) != nullptr;
}

// For GameObject types the scene object itself is the candidate. Otherwise components are tried in
// stored order, so the first of several matches wins, and nullptr means there is none.
template <class T>
Object* FindOn(GameObject& object) {
  if constexpr (std::is_base_of_v<GameObject, T>) {
    return dynamic_cast<T*>(&object);
  } else {
    for (const auto& component : object.components())
      if (dynamic_cast<T*>(component.get())) return component.get();
    return nullptr;
  }
}

// Types are compared exactly, without conversions: an unlisted type such as long also ends up as
// Struct, and the static_assert in FieldCodec::Set then rejects it because it is not a class.
template <class V>
constexpr FieldKind PlainKind() {
  if constexpr (std::is_same_v<V, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<V, int>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<V, double>)
    return FieldKind::Double;
  else if constexpr (std::is_same_v<V, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<V, Vector2>)
    return FieldKind::Vector2;
  else if constexpr (std::is_same_v<V, Vector3>)
    return FieldKind::Vector3;
  else if constexpr (std::is_same_v<V, Vector4>)
    return FieldKind::Vector4;
  else if constexpr (std::is_same_v<V, Quaternion>)
    return FieldKind::Quaternion;
  else if constexpr (std::is_same_v<V, Color>)
    return FieldKind::Color;
  else if constexpr (std::is_same_v<V, Rect>)
    return FieldKind::Rect;
  else
    return FieldKind::Struct;
}

}  // namespace reflection_detail

// How a C++ field type maps onto FieldValue. Class types that are none of the known kinds are
// registered structs.
template <class V>
struct FieldCodec {
  static constexpr FieldKind kKind = reflection_detail::PlainKind<V>();

  static FieldType Type() {
    return {.kind = kKind, .type = kKind == FieldKind::Struct ? typeid(V) : typeid(void)};
  }

  static FieldValue Get(const TypeRegistry& registry, const V& value) {
    if constexpr (kKind == FieldKind::Struct)
      return GetStructFields(registry, typeid(V), &value);
    else
      return FieldValue(value);
  }

  // Conversion goes one way: a float field takes the int 2 as 2.0f, but an int field refuses the
  // float 2.0f, because the last branch needs the exact alternative.
  static bool Set(const TypeRegistry& registry, V& target, const FieldValue& value) {
    if constexpr (kKind == FieldKind::Struct) {
      static_assert(std::is_class_v<V>, "unsupported field type");
      return SetStructFields(registry, typeid(V), &target, value);
    } else if constexpr (kKind == FieldKind::Float || kKind == FieldKind::Double) {
      // Whole numbers are accepted where fractions are expected.
      if (const auto* f = value.As<float>()) return target = static_cast<V>(*f), true;
      // A double stored into a float field is rounded to float precision.
      if (const auto* d = value.As<double>()) return target = static_cast<V>(*d), true;
      if (const auto* i = value.As<int>()) return target = static_cast<V>(*i), true;
      return false;
    } else {
      // As yields nullptr for another alternative, and the target then keeps its old value.
      const auto* v = value.As<V>();
      if (v) target = *v;
      return v != nullptr;
    }
  }
};

// Enums cross as their underlying number: an enumerator equal to 2 is read as the int 2 and cast
// back from it. Set does not compare the number with the declared enumerators.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static FieldType Type() { return {.kind = FieldKind::Enum, .type = typeid(E)}; }
  static FieldValue Get(const TypeRegistry&, const E& value) {
    return FieldValue(static_cast<int>(value));
  }
  static bool Set(const TypeRegistry&, E& target, const FieldValue& value) {
    const auto* v = value.As<int>();
    if (v) target = static_cast<E>(*v);
    return v != nullptr;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static FieldType Type() {
    return {.kind = FieldKind::Reference,
            .type = typeid(T),
            .accepts = &reflection_detail::Accepts<T>,
            .findOn = &reflection_detail::FindOn<T>};
  }
  static FieldValue Get(const TypeRegistry&, const Ref<T>& value) {
    // A null reference becomes a value holding a null Ref, which is not the same as an empty
    // FieldValue: Set accepts the first and refuses the second.
    return FieldValue(Ref<Object>(dynamic_cast<Object*>(value.get())));
  }
  static bool Set(const TypeRegistry&, Ref<T>& target, const FieldValue& value) {
    const auto* ref = value.As<Ref<Object>>();
    if (!ref) return false;
    Object* object = ref->get();
    T* typed = object ? dynamic_cast<T*>(object) : nullptr;
    // Null clears the target and succeeds. Only a live object of another type is refused, and the
    // target is then unchanged.
    if (object && !typed) return false;
    target = Ref<T>(typed);
    return true;
  }
};

// A shared asset. Scene files name it by where it is kept (docs/scene-files.md); a value of
// another asset type does not fit.
template <class T>
requires std::is_base_of_v<Object, T>
struct FieldCodec<std::shared_ptr<T>> {
  static FieldType Type() { return {.kind = FieldKind::Asset, .type = typeid(T)}; }
  static FieldValue Get(const TypeRegistry&, const std::shared_ptr<T>& value) {
    return FieldValue(std::shared_ptr<Object>(value));
  }
  static bool Set(const TypeRegistry&, std::shared_ptr<T>& target, const FieldValue& value) {
    const auto* asset = value.As<std::shared_ptr<Object>>();
    if (!asset) return false;
    // The cast pointer shares ownership with the value, so both name the same asset and nothing is
    // duplicated.
    auto typed = std::dynamic_pointer_cast<T>(*asset);
    // A null result is an error only if there was an asset to cast; a null asset clears the field.
    if (*asset && !typed) return false;
    target = std::move(typed);
    return true;
  }
};

// Only the persistent calls of an event travel. An empty list of calls is still a valid value and
// is passed on, while a value of another kind leaves the event untouched.
template <>
struct FieldCodec<SceneEvent> {
  static FieldType Type() { return {.kind = FieldKind::Event}; }
  static FieldValue Get(const TypeRegistry&, const SceneEvent& value) {
    return FieldValue(value.persistentCalls());
  }
  static bool Set(const TypeRegistry& registry, SceneEvent& target, const FieldValue& value) {
    const auto* calls = value.As<std::vector<PersistentCall>>();
    if (calls) target.SetPersistentCalls(registry, *calls);
    return calls != nullptr;
  }
};

// The element type is described once for the whole list, and each element is converted by that
// type's own codec.
template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
  static FieldType Type() {
    return {.kind = FieldKind::List,
            .element = std::make_shared<const FieldType>(FieldCodec<E>::Type())};
  }
  static FieldValue Get(const TypeRegistry& registry, const std::vector<E, A>& list) {
    FieldValues values;
    values.reserve(list.size());
    for (const auto& element : list)
      values.push_back(FieldCodec<E>::Get(registry, static_cast<const E&>(element)));
    return FieldValue(std::move(values));
  }
  static bool Set(const TypeRegistry& registry, std::vector<E, A>& target,
                  const FieldValue& value) {
    const auto* values = value.As<FieldValues>();
    if (!values) return false;
    // The new list is built aside and moved in only when complete. Decoding 1, "x", 3 into a list
    // of ints fails at index 1 and leaves the target with its old contents.
    std::vector<E, A> list(values->size());
    for (std::size_t i = 0; i < values->size(); ++i) {
      // Decoding into a local also works for std::vector<bool>, whose list[i] is a proxy that
      // cannot bind to bool&. Each element starts from its defaults, not from the old list, so
      // empty values inside a struct element leave those defaults in place.
      E element{};
      if (!FieldCodec<E>::Set(registry, element, (*values)[i])) return false;
      list[i] = std::move(element);
    }
    target = std::move(list);
    return true;
  }
};

}  // namespace engine
