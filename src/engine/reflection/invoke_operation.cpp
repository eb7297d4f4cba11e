/*
 * Turns an operation name into a call at run time: it finds the target's registered type, then the
 * operation on that type, then lets the operation decode the argument and run. Each stage logs its
 * own message and stops there, so false means that the target's method was not called.
 */
#include "engine/reflection/invoke_operation.h"

#include "engine/reflection/type_registry.h"
#include "platform/log.h"

namespace engine {

bool InvokeOperation(const TypeRegistry& registry, Object& target, const std::string& operation,
                     const FieldValue& argument) {
  const TypeInfo* type = registry.FindFor(target);
  if (!type) {
    platform::Log::Error("Cannot call '" + operation + "': type " +
                         TypeRegistry::CppName(typeid(target)) + " is not registered");
    return false;
  }
  const OperationInfo* info = type->FindOperation(operation);
  if (!info) {
    platform::Log::Error("Type '" + type->shortName() + "' has no operation '" + operation + "'");
    return false;
  }
  if (!info->Invoke(target, argument)) {
    // Only operations with a parameter refuse an argument.
    platform::Log::Error("Operation '" + operation + "' of '" + type->shortName() + "' takes " +
                         registry.TypeName(*info->parameter()) + "; the argument does not fit");
    return false;
  }
  return true;
}

}  // namespace engine
