/*
 * Steps the listed tweens once per AfterUpdate phase and kills them on request. Every pass that
 * can run callbacks walks a copy of the list, since a callback may call Add and reallocate
 * tweens_; the copied pointers also keep each tween alive until the pass ends.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/tween/tween.h"

namespace engine {

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenSystem::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::AfterUpdate) return;
  std::erase_if(tweens_, [](const auto& t) { return !t->IsActive() || t->isInSequence(); });
  const Time& time = engine_.time();
  // A snapshot: tweens made by callbacks during this pass start with the next frame.
  for (const auto& tween : std::vector<std::shared_ptr<Tween>>(tweens_))
    if (!tween->isInSequence())
      tween->Advance(tween->ignoresTimeScale() ? time.unscaledDeltaTime() : time.deltaTime());
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return t->IsActive() && !t->isInSequence();
  }));
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (const auto& tween : std::vector<std::shared_ptr<Tween>>(tweens_)) {
    // Checked inside the loop because a completion callback may have killed or nested a later
    // tween, which then isn't counted.
    if (!tween->IsActive() || tween->isInSequence()) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  for (const auto& tween : std::vector<std::shared_ptr<Tween>>(tweens_)) {
    // Compares addresses; tweens inside a sequence are passed over.
    if (!tween->IsActive() || tween->isInSequence() || tween->target() != &target) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

}  // namespace engine
