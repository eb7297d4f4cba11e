/*
 * Forwards a component's requests to its game object, the lifecycle code and the routine
 * scheduler. All but StopAllCoroutines and SetEnabled's early exit need the owner, which is set on
 * attachment, after the constructor has run.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle.h"
#include "engine/core/transform.h"
#include "engine/routines/routine_scheduler.h"
#include "platform/log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool value) { Lifecycle::SetEnabled(*this, value); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy()) {
    platform::Log::Error("Coroutine couldn't be started because the game object '" + name() +
                         "' is inactive!");
    return {};
  }
  // Passing `routines_` as owner lets deactivation stop these routines together.
  return gameObject_->parts().routines->Start(std::move(routine), routines_);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  // Handles that are empty or belong to another component are ignored.
  if (handle && handle.state()->owner == &routines_)
    gameObject_->parts().routines->Stop(handle.state());
}

void Component::StopAllCoroutines() { routines_.StopAll(); }

}  // namespace engine
