/*
 * Converts registered structs to and from a list with one value per field. Values are matched by
 * position, not by name, so both directions rely on the same registration order.
 */
#include "engine/reflection/field_codec.h"
#include "engine/reflection/type_registry.h"
#include "platform/log.h"

namespace engine {
namespace {

const TypeInfo* StructInfo(const TypeRegistry& registry, std::type_index type) {
  const TypeInfo* info = registry.Find(type);
  if (!info)
    platform::Log::Error("Struct type " + TypeRegistry::CppName(type) + " is not registered");
  return info;
}

}  // namespace

FieldValue GetStructFields(const TypeRegistry& registry, std::type_index type,
                           const void* instance) {
  FieldValues values;
  // An unregistered struct is logged and yields an empty list.
  if (const TypeInfo* info = StructInfo(registry, type))
    info->ForEachField([&](const FieldInfo& field) { values.push_back(field.GetRaw(instance)); });
  return FieldValue(std::move(values));
}

// Empty values leave their field as it is, so a record read from a file only needs the fields it
// changes.
bool SetStructFields(const TypeRegistry& registry, std::type_index type, void* instance,
                     const FieldValue& value) {
  const auto* values = value.As<FieldValues>();
  // A value that is not a list fails before the lookup, without logging.
  const TypeInfo* info = values ? StructInfo(registry, type) : nullptr;
  if (!info) return false;
  std::size_t index = 0;
  bool ok = true;
  info->ForEachField([&](const FieldInfo& field) {
    if (index < values->size() && !(*values)[index].empty())
      ok = field.SetRaw(instance, (*values)[index]) && ok;
    ++index;
  });
  // The count must match exactly: two values for three fields write those two, yet return false.
  // Fields already written are not restored.
  return ok && index == values->size();
}

}  // namespace engine
