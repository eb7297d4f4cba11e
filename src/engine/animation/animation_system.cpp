/*
 * Holds weak entries for the enabled animators and steps them once a frame, after dropping the
 * entries whose animator is gone.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/engine.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
  // A second Add of the same animator is ignored, since two entries would step it twice a frame.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

void AnimationSystem::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::AfterUpdate) return;
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  const Time& time = engine_.time();
  // Loops over a copy, so an Add or Remove during a step cannot invalidate the iteration.
  for (const auto& ref : std::vector<Ref<Animator>>(animators_)) {
    Animator* animator = ref.get();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    const double step = animator->updateMode == AnimatorUpdateMode::UnscaledTime
                            ? time.unscaledDeltaTime()
                            : time.deltaTime();
    animator->Step(static_cast<float>(step));
  }
}

}  // namespace engine
