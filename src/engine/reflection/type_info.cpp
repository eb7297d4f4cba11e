/*
 * Answers lookups on registered descriptions by linear search: enum members by name or value, and
 * fields and operations along the chain of bases that base() resolves through the registry. The
 * field and operation pointers returned point into vectors that are cleared when their type is
 * registered again, so they must not be kept across that.
 */
#include "engine/reflection/type_info.h"

#include "engine/reflection/type_registry.h"

namespace engine {

// When two members share a value, the one listed first gives the name.
const std::string* EnumInfo::NameOf(int value) const {
  for (const auto& [name, v] : members_)
    if (v == value) return &name;
  return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view name) const {
  for (const auto& [n, value] : members_)
    if (n == name) return &value;
  return nullptr;
}

// A failed lookup is not remembered, so a later call tries again once the base has been
// registered.
const TypeInfo* TypeInfo::base() const {
  // Bases are named by C++ type and may be registered after the derived type.
  if (!base_ && baseType_ != typeid(void)) base_ = registry_->Find(baseType_);
  return base_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// The derived type is searched first, so its field hides a base field of the same name, while
// ForEachField visits both.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& field : t->fields_)
      if (field.name() == name) return &field;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& operation : t->operations_)
      if (operation.name() == name) return &operation;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::FieldsOfType(std::string_view typeName) const {
  std::vector<const FieldInfo*> found;
  ForEachField([&](const FieldInfo& field) {
    if (registry_->TypeName(field.type()) == typeName) found.push_back(&field);
  });
  return found;
}

Component* TypeInfo::AddTo(GameObject& object) const {
  return factory_ ? factory_(object) : nullptr;
}

}  // namespace engine
