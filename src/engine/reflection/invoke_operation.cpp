#include "engine/events/scene_event.h"
#include "engine/reflection/type_registry.h"
#include "platform/log.h"

namespace engine {
namespace {

std::string ArgumentName(const OperationArgument& argument) {
  static const char* const kNames[] = {"no argument", "bool",   "int",
                                       "float",       "string", "reference"};
  return kNames[argument.index()];
}

}  // namespace

bool InvokeOperation(Object& target, const std::string& operation,
                     const OperationArgument& argument) {
  const TypeInfo* type = TypeRegistry::Instance().FindFor(target);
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
    platform::Log::Error("Operation '" + operation + "' of '" + type->shortName() +
                         "' cannot take " + ArgumentName(argument));
    return false;
  }
  return true;
}

}  // namespace engine
