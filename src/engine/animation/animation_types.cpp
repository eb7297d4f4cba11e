/*
 * Makes the animator and its update mode known to the type registry, with the names under which
 * their values, settings and operations are found.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/reflection/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& r) {
  r.RegisterEnum<AnimatorUpdateMode>(
      "AnimatorUpdateMode",
      {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}},
      "engine.AnimatorUpdateMode");
  // The controller is a property rather than a plain field, so that assigning its text parses it
  // and restarts the state machine.
  r.Register<Animator>("Animator", "engine.Animator")
      .Property("controller", &Animator::controllerJson, &Animator::SetControllerJson)
      .Field("speed", &Animator::speed)
      .Field("updateMode", &Animator::updateMode)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger)
      .Operation("Play", &Animator::Play)
      .Operation("Rebind", &Animator::Rebind);
}

}  // namespace engine
