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
#include "engine/reflection/type_builder.h"
#include "engine/reflection/type_info.h"

namespace engine {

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
