#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/reflection/field_value.h"

namespace engine {

class TypeRegistry;

// Invokes a named operation of the target's registered type with `argument` for its parameter;
// logs and returns false when the type is not registered, has no such operation, or the
// argument does not fit the parameter.
bool InvokeOperation(const TypeRegistry& registry, Object& target, const std::string& operation,
                     const FieldValue& argument);

}  // namespace engine
