#include "engine/events/scene_event.h"

#include "engine/reflection/invoke_operation.h"
#include "platform/log.h"

namespace engine {

void SceneEvent::Invoke() const {
  // A call may destroy this event's owner: the loop reads copies only.
  const auto calls = persistent_;
  const TypeRegistry* registry = registry_;
  for (const auto& call : calls) {
    if (Object* target = call.target.get()) {
      InvokeOperation(*registry, *target, call.operation, call.argument);
    } else {
      platform::Log::Warning("Scene event call to '" + call.operation + "' has no target");
    }
  }
  runtime_.Raise();
}

}  // namespace engine
