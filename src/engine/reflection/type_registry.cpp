/*
 * Keeps the descriptions of types and enums and finds them by C++ type or by short or full name.
 * Describe and DescribeEnum store each description behind a unique_ptr and index it in a type map
 * and a name map of raw pointers, which the lookups read. Registering a type again rewrites the
 * existing object in place, so pointers to it stay valid. TypeName turns a field type into display
 * text, with the demangled C++ name where an enum or struct is not registered.
 */
#include "engine/reflection/type_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets/asset_kind.h"
#include "engine/reflection/core_types.h"
#include "platform/log.h"

namespace engine {
namespace {

// Kinds without a name here need a registered type, an asset kind or an element type to be named;
// TypeName handles them itself before it falls back to this function.
std::string NameOfKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Double:
      return "double";
    case FieldKind::String:
      return "string";
    case FieldKind::Vector2:
      return "Vector2";
    case FieldKind::Vector3:
      return "Vector3";
    case FieldKind::Vector4:
      return "Vector4";
    case FieldKind::Quaternion:
      return "Quaternion";
    case FieldKind::Color:
      return "Color";
    case FieldKind::Rect:
      return "Rect";
    case FieldKind::Event:
      return "SceneEvent";
    case FieldKind::Enum:
    case FieldKind::Reference:
    case FieldKind::Asset:
    case FieldKind::List:
    case FieldKind::Struct:
      break;
  }
  return {};
}

}  // namespace

TypeRegistry& TypeRegistry::Instance() {
  // Filling the registry inside the initializer makes concurrent first callers wait until the core
  // types are in it. RegisterCoreTypes must use the registry it is given, since calling Instance()
  // from there would re-enter this initialization.
  static TypeRegistry& instance = []() -> TypeRegistry& {
    static TypeRegistry registry;
    RegisterCoreTypes(registry);
    return registry;
  }();
  return instance;
}

std::string TypeRegistry::CppName(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free below. On failure the result is
  // null, which free accepts, and the mangled name is returned.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

TypeInfo& TypeRegistry::Describe(std::type_index type, std::string shortName,
                                 std::string fullName) {
  if (fullName.empty()) fullName = shortName;
  TypeInfo* info = nullptr;
  if (auto it = byType_.find(type); it != byType_.end()) {
    // A second registration replaces the first description but keeps the same TypeInfo, which
    // other types may already name as their base.
    info = it->second;
    // The category is not reset here because Register and RegisterStruct both set it after this
    // returns.
    info->fields_.clear();
    info->operations_.clear();
    info->factory_ = nullptr;
    info->baseType_ = typeid(void);
    info->base_ = nullptr;
    // The new names may differ from the old ones, and a leftover entry would keep finding this
    // type by its old name.
    std::erase_if(byName_, [info](const auto& entry) { return entry.second == info; });
  } else {
    // The heap allocation keeps the address fixed when types_ grows, which the two maps and the
    // base links rely on.
    types_.push_back(std::make_unique<TypeInfo>(*this, type));
    info = types_.back().get();
    byType_.emplace(type, info);
  }
  info->shortName_ = std::move(shortName);
  info->fullName_ = std::move(fullName);
  for (const std::string* name : {&info->shortName_, &info->fullName_}) {
    auto [it, added] = byName_.emplace(*name, info);
    // A name stays with the type that took it first. Without a full name both names are equal, say
    // "Camera" twice; the second insertion then finds this same info, which is no clash.
    if (!added && it->second != info)
      platform::Log::Warning("Type name '" + *name + "' is already taken by " +
                             CppName(it->second->type()) + "; " + CppName(type) +
                             " is found by its other name only");
  }
  return *info;
}

const EnumInfo& TypeRegistry::DescribeEnum(std::type_index type, std::string name,
                                           std::string fullName,
                                           std::vector<std::pair<std::string, int>> members) {
  if (fullName.empty()) fullName = name;
  auto made = std::make_unique<EnumInfo>(name, fullName, type, std::move(members));
  EnumInfo* info = made.get();
  if (auto it = enumsByType_.find(type); it != enumsByType_.end()) {
    *it->second = std::move(*made);
    // From here on the name entries must point to the long-lived object, because the temporary one
    // is destroyed on return.
    info = it->second;
    std::erase_if(enumsByName_, [info](const auto& entry) { return entry.second == info; });
  } else {
    enums_.push_back(std::move(made));
    enumsByType_.emplace(type, info);
  }
  // As with types, a name already held by another enum stays with that enum.
  enumsByName_.emplace(info->shortName(), info);
  enumsByName_.emplace(info->fullName(), info);
  return *info;
}

const TypeInfo* TypeRegistry::Find(std::string_view shortOrFullName) const {
  auto it = byName_.find(shortOrFullName);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Only the exact type matches: an object of an unregistered derived class gives null even when its
// base is registered.
const TypeInfo* TypeRegistry::FindFor(const Object& object) const { return Find(typeid(object)); }

const EnumInfo* TypeRegistry::FindEnum(std::string_view shortOrFullName) const {
  auto it = enumsByName_.find(shortOrFullName);
  return it == enumsByName_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enumsByType_.find(type);
  return it == enumsByType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::TypeName(const FieldType& type) const {
  switch (type.kind) {
    case FieldKind::Enum: {
      const EnumInfo* info = FindEnum(type.type);
      return info ? info->shortName() : CppName(type.type);
    }
    case FieldKind::Struct: {
      const TypeInfo* info = Find(type.type);
      return info ? info->shortName() : CppName(type.type);
    }
    case FieldKind::Reference: {
      const TypeInfo* info = Find(type.type);
      return "Ref<" + (info ? info->shortName() : CppName(type.type)) + ">";
    }
    case FieldKind::Asset: {
      const auto kind = AssetKindOf(type.type);
      return "Asset<" + (kind ? std::string(AssetKindName(*kind)) : CppName(type.type)) + ">";
    }
    case FieldKind::List:
      // The element is named recursively, so a list of references to a type registered as Camera
      // reads "List<Ref<Camera>>".
      return "List<" + (type.element ? TypeName(*type.element) : std::string("?")) + ">";
    default:
      return NameOfKind(type.kind);
  }
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
  std::vector<const TypeInfo*> all;
  all.reserve(types_.size());
  for (const auto& t : types_) all.push_back(t.get());
  return all;
}

}  // namespace engine
