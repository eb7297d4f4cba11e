#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflection/field_type.h"
#include "engine/reflection/field_value.h"

namespace engine {

class Component;
class GameObject;
class TypeRegistry;

// A configurable field: a data member or a getter/setter pair, or a reading without a setter
// (state a component exposes by name, which copies and scene files leave alone). The instance
// pointer is the object (as `Object*`) for scene types and the struct itself for registered
// structs.
class FieldInfo {
 public:
  using Getter = std::function<FieldValue(const void* instance)>;
  using Setter = std::function<bool(void* instance, const FieldValue& value)>;

  FieldInfo(std::string name, FieldType type, Getter get, Setter set)
      : name_(std::move(name)),
        type_(std::move(type)),
        get_(std::move(get)),
        set_(std::move(set)) {}

  const std::string& name() const { return name_; }
  const FieldType& type() const { return type_; }
  bool writable() const { return static_cast<bool>(set_); }

  FieldValue Get(const Object& object) const { return get_(&object); }
  // False when the value is not of the field's type or the field is read-only; the field is
  // then unchanged.
  bool Set(Object& object, const FieldValue& value) const { return SetRaw(&object, value); }
  FieldValue GetRaw(const void* instance) const { return get_(instance); }
  bool SetRaw(void* instance, const FieldValue& value) const {
    return set_ && set_(instance, value);
  }

 private:
  std::string name_;
  FieldType type_;
  Getter get_;
  Setter set_;
};

// An operation scene events can call: a member function without parameter or with one, whose
// parameter is described and decoded as a field of its type would be.
class OperationInfo {
 public:
  using Invoker = std::function<bool(Object& target, const FieldValue& argument)>;

  OperationInfo(std::string name, std::optional<FieldType> parameter, Invoker invoke)
      : name_(std::move(name)), parameter_(std::move(parameter)), invoke_(std::move(invoke)) {}

  const std::string& name() const { return name_; }
  // Null for operations without parameter.
  const FieldType* parameter() const { return parameter_ ? &*parameter_ : nullptr; }
  // False when the argument does not fit the parameter (nothing is called then). Operations
  // without parameter ignore the argument.
  bool Invoke(Object& target, const FieldValue& argument) const {
    return invoke_(target, argument);
  }

 private:
  std::string name_;
  std::optional<FieldType> parameter_;
  Invoker invoke_;
};

// A registered enum: member names and their values.
class EnumInfo {
 public:
  EnumInfo(std::string name, std::string fullName, std::type_index type,
           std::vector<std::pair<std::string, int>> members)
      : name_(std::move(name)),
        fullName_(std::move(fullName)),
        type_(type),
        members_(std::move(members)) {}

  const std::string& shortName() const { return name_; }
  const std::string& fullName() const { return fullName_; }
  std::type_index type() const { return type_; }
  const std::vector<std::pair<std::string, int>>& members() const { return members_; }
  const std::string* NameOf(int value) const;
  const int* ValueOf(std::string_view name) const;

 private:
  std::string name_;
  std::string fullName_;
  std::type_index type_;
  std::vector<std::pair<std::string, int>> members_;
};

// A registered scene type (GameObject, a component type) or plain struct: its names, base,
// fields and operations. Fields and operations of the base apply to the derived type.
class TypeInfo {
 public:
  enum class Category { SceneObject, Component, Struct };
  using Factory = std::function<Component*(GameObject&)>;

  TypeInfo(const TypeRegistry& registry, std::type_index type)
      : registry_(&registry), type_(type) {}
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& shortName() const { return shortName_; }
  const std::string& fullName() const { return fullName_; }
  std::type_index type() const { return type_; }
  Category category() const { return category_; }
  const TypeInfo* base() const;
  bool IsA(const TypeInfo& other) const;

  // Declared on this type only.
  const std::vector<FieldInfo>& ownFields() const { return fields_; }
  const std::vector<OperationInfo>& ownOperations() const { return operations_; }

  // Searched on this type, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
  // Every field, the base's first: the one walk that scene files, copies and tools share.
  template <class Visit>
  void ForEachField(Visit&& visit) const {
    if (const TypeInfo* b = base()) b->ForEachField(visit);
    for (const auto& field : fields_) visit(field);
  }
  // Fields whose type is named `typeName` (e.g. every "Color" field), the base's first.
  std::vector<const FieldInfo*> FieldsOfType(std::string_view typeName) const;

  // Components that can be added by type name (not abstract, default constructible).
  bool CanCreate() const { return static_cast<bool>(factory_); }
  // Adds a new component of this type to `object`; null when the type cannot be created.
  Component* AddTo(GameObject& object) const;

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;

  const TypeRegistry* registry_;
  std::type_index type_;
  std::type_index baseType_ = typeid(void);
  mutable const TypeInfo* base_ = nullptr;
  std::string shortName_;
  std::string fullName_;
  Category category_ = Category::Struct;
  Factory factory_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

}  // namespace engine
