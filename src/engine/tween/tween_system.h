#pragma once

#include <memory>
#include <vector>

#include "engine/engine_system.h"

namespace engine {

class Engine;
class Object;
class Tween;

// Owns the playing tweens and advances them at the AfterUpdate phase, in the order they were
// made. Killed tweens, and tweens placed in a sequence, leave the list at the next update.
class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}
  void OnFramePhase(FramePhase phase) override;

  void Add(std::shared_ptr<Tween> tween);
  // Tweens not yet killed, sequences counted once with what they hold.
  std::size_t activeCount() const;
  // Kills every tween (optionally completing it first); returns how many.
  int KillAll(bool complete = false);
  // Kills the tweens whose target is `target`; returns how many.
  int Kill(const Object& target, bool complete = false);

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
