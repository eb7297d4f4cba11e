#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/reflection/field_codec.h"
#include "engine/reflection/type_info.h"

namespace engine {

class TypeRegistry;

namespace reflection_detail {

// Scene types reach their accessors as `Object*`; structs as themselves.
template <class T>
T* Cast(void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(instance));
  else
    return static_cast<T*>(instance);
}
template <class T>
const T* Cast(const void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const T*>(static_cast<const Object*>(instance));
  else
    return static_cast<const T*>(instance);
}

template <class P>
struct ReferenceTarget {
  using type = std::remove_pointer_t<P>;
};
template <class U>
struct ReferenceTarget<Ref<U>> {
  using type = U;
};

template <class V>
constexpr bool kIsSimpleArgument =
    std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_enum_v<V> ||
    std::is_floating_point_v<V> || std::is_same_v<V, std::string> || IsRef<V>::value;

// How an operation's parameter is filled from a scene-composed argument.
template <class A>
struct ArgumentCodec {
  using Value = std::decay_t<A>;
  static constexpr ArgumentKind Kind() {
    if constexpr (std::is_same_v<Value, bool>)
      return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<Value, int> || std::is_enum_v<Value>)
      return ArgumentKind::Int;
    else if constexpr (std::is_floating_point_v<Value>)
      return ArgumentKind::Float;
    else if constexpr (std::is_same_v<Value, std::string>)
      return ArgumentKind::String;
    else if constexpr (IsRef<Value>::value || std::is_pointer_v<Value>)
      return ArgumentKind::Reference;
    else
      static_assert(!sizeof(Value),
                    "operations take bool, int, enum, float, std::string or a reference");
  }
  static FieldType ReferenceType() {
    if constexpr (IsRef<Value>::value || std::is_pointer_v<Value>)
      return FieldCodec<Ref<typename ReferenceTarget<Value>::type>>::Type();
    else
      return {};
  }
  // False when the argument is of another kind.
  static bool Read(const OperationArgument& argument, Value& out) {
    if constexpr (std::is_same_v<Value, bool> || std::is_same_v<Value, int> ||
                  std::is_same_v<Value, std::string>) {
      const auto* v = std::get_if<Value>(&argument);
      if (v) out = *v;
      return v != nullptr;
    } else if constexpr (std::is_enum_v<Value>) {
      const auto* v = std::get_if<int>(&argument);
      if (v) out = static_cast<Value>(*v);
      return v != nullptr;
    } else if constexpr (std::is_floating_point_v<Value>) {
      if (const auto* f = std::get_if<float>(&argument)) return out = static_cast<Value>(*f), true;
      if (const auto* i = std::get_if<int>(&argument)) return out = static_cast<Value>(*i), true;
      return false;
    } else {
      const auto* ref = std::get_if<Ref<Object>>(&argument);
      if (!ref) return false;
      using Target = typename ReferenceTarget<Value>::type;
      Object* object = ref->get();
      Target* typed = object ? dynamic_cast<Target*>(object) : nullptr;
      if (object && !typed) return false;
      out = Value(typed);
      return true;
    }
  }
};

}  // namespace reflection_detail

// The chain a type's registration is written with:
//   r.Register<Camera>("Camera").Field("fieldOfView", &Camera::fieldOfView).Operation("Render",
//   &Camera::Render);
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(&registry), info_(&info) {}

  // A public data member of T or of one of its bases.
  template <class C, class V>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
    static_assert(!std::is_function_v<V>, "Field takes a data member; functions are Operations");
    const TypeRegistry* registry = registry_;
    info_->fields_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, member](const void* instance) {
          return FieldCodec<V>::Get(*registry, reflection_detail::Cast<T>(instance)->*member);
        },
        [registry, member](void* instance, const FieldValue& value) {
          return FieldCodec<V>::Set(*registry, reflection_detail::Cast<T>(instance)->*member,
                                    value);
        });
    return *this;
  }

  // A getter/setter pair; the setter runs with the whole new value. A property of a simple type
  // (bool, int, enum, float, text, reference) is also an operation of its name taking the new
  // value, so scene events can set it.
  template <class C, class G, class S>
  TypeBuilder& Property(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
    static_assert(std::is_base_of_v<C, T>, "the property belongs to another type");
    using V = std::decay_t<G>;
    if constexpr (reflection_detail::kIsSimpleArgument<V>) OperationWithArgument<S>(name, setter);
    const TypeRegistry* registry = registry_;
    info_->fields_.emplace_back(
        std::move(name), FieldCodec<V>::Type(),
        [registry, getter](const void* instance) {
          return FieldCodec<V>::Get(*registry, (reflection_detail::Cast<T>(instance)->*getter)());
        },
        [registry, getter, setter](void* instance, const FieldValue& value) {
          T* object = reflection_detail::Cast<T>(instance);
          V current = (object->*getter)();
          if (!FieldCodec<V>::Set(*registry, current, value)) return false;
          (object->*setter)(std::move(current));
          return true;
        });
    return *this;
  }

  // An operation without argument (a result, if any, is dropped).
  template <class C, class R>
  TypeBuilder& Operation(std::string name, R (C::*operation)()) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    info_->operations_.emplace_back(std::move(name), ArgumentKind::None, FieldType{},
                                    [operation](Object& target, const OperationArgument&) {
                                      (static_cast<T&>(target).*operation)();
                                      return true;
                                    });
    return *this;
  }

  template <class C, class R>
  TypeBuilder& Operation(std::string name, R (C::*operation)() const) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    info_->operations_.emplace_back(std::move(name), ArgumentKind::None, FieldType{},
                                    [operation](Object& target, const OperationArgument&) {
                                      (static_cast<T&>(target).*operation)();
                                      return true;
                                    });
    return *this;
  }

  // An operation with one simple argument: bool, int, enum, float, std::string or a reference.
  template <class C, class R, class A>
  TypeBuilder& Operation(std::string name, R (C::*operation)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithArgument<A>(std::move(name), operation);
  }
  template <class C, class R, class A>
  TypeBuilder& Operation(std::string name, R (C::*operation)(A) const) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another type");
    return OperationWithArgument<A>(std::move(name), operation);
  }

 private:
  template <class A, class Member>
  TypeBuilder& OperationWithArgument(std::string name, Member operation) {
    using Codec = reflection_detail::ArgumentCodec<A>;
    info_->operations_.emplace_back(std::move(name), Codec::Kind(), Codec::ReferenceType(),
                                    [operation](Object& target, const OperationArgument& argument) {
                                      typename Codec::Value value{};
                                      if (!Codec::Read(argument, value)) return false;
                                      (static_cast<T&>(target).*operation)(value);
                                      return true;
                                    });
    return *this;
  }

  TypeRegistry* registry_;
  TypeInfo* info_;
};

// Every type that scene files, templates, copies and scene events can name. Each module
// registers its types in one function, e.g. `void RegisterRenderTypes(TypeRegistry& r)`.
// Registering a type again replaces its earlier description, so those functions may run twice.
class TypeRegistry {
 public:
  // The registry the engine uses; GameObject, Component and Transform are registered in it.
  static TypeRegistry& Instance();

  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A scene type (GameObject or a component type). Component types that name no base get
  // Component as their base. The full (namespaced) name defaults to the short one.
  template <class T, class Base = void>
  TypeBuilder<T> Register(std::string shortName, std::string fullName = {}) {
    static_assert(std::is_base_of_v<Object, T>,
                  "scene types derive from Object; use RegisterStruct");
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base is not a base of T");
    TypeInfo& info = Describe(typeid(T), std::move(shortName), std::move(fullName));
    if constexpr (!std::is_void_v<Base>)
      info.baseType_ = typeid(Base);
    else if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>)
      info.baseType_ = typeid(Component);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.category_ = TypeInfo::Category::Component;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                    !std::is_same_v<T, Transform>)
        info.factory_ = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
    } else {
      info.category_ = TypeInfo::Category::SceneObject;
    }
    return TypeBuilder<T>(*this, info);
  }

  // A plain record used as a field (or list element) of scene types.
  template <class S>
  TypeBuilder<S> RegisterStruct(std::string shortName, std::string fullName = {}) {
    static_assert(std::is_class_v<S> && std::is_default_constructible_v<S>,
                  "structs are default-constructible records");
    static_assert(!std::is_base_of_v<Object, S>, "scene types are registered with Register");
    TypeInfo& info = Describe(typeid(S), std::move(shortName), std::move(fullName));
    info.category_ = TypeInfo::Category::Struct;
    return TypeBuilder<S>(*this, info);
  }

  template <class E>
  const EnumInfo& RegisterEnum(std::string name,
                               std::initializer_list<std::pair<std::string, E>> members,
                               std::string fullName = {}) {
    static_assert(std::is_enum_v<E>, "RegisterEnum takes an enum type");
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [memberName, value] : members)
      values.emplace_back(memberName, static_cast<int>(value));
    return DescribeEnum(typeid(E), std::move(name), std::move(fullName), std::move(values));
  }

  const TypeInfo* Find(std::string_view shortOrFullName) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  // The registered description of an object's own (most derived) type.
  const TypeInfo* FindFor(const Object& object) const;

  const EnumInfo* FindEnum(std::string_view shortOrFullName) const;
  const EnumInfo* FindEnum(std::type_index type) const;

  // A field type as tools and messages show it: "float", "Color", "List<Vector3>", "Ref<Camera>",
  // an enum or struct name.
  std::string TypeName(const FieldType& type) const;

  // Registered types, in registration order.
  std::vector<const TypeInfo*> types() const;

  // The C++ name of a type, for messages about types that are not registered.
  static std::string CppName(std::type_index type);

 private:
  TypeInfo& Describe(std::type_index type, std::string shortName, std::string fullName);
  const EnumInfo& DescribeEnum(std::type_index type, std::string name, std::string fullName,
                               std::vector<std::pair<std::string, int>> members);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::vector<std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::type_index, EnumInfo*> enumsByType_;
  std::map<std::string, EnumInfo*, std::less<>> enumsByName_;
};

}  // namespace engine
