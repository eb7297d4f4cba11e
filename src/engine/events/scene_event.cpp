#include "engine/events/scene_event.h"

namespace engine {

void SceneEvent::Invoke() const {
  const auto calls = persistent_;
  for (const auto& call : calls) {
    if (Object* target = call.target.get()) {
      InvokeOperation(*target, call.operation, call.argument);
    } else {
      platform::Log::Warning("Scene event call to '" + call.operation + "' has no target");
    }
  }
  runtime_.Raise();
}

}  // namespace engine
