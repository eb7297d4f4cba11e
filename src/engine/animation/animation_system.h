#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/engine_system.h"

namespace engine {

class Animator;
class Engine;

// Steps every enabled animator at the AfterUpdate phase, by the frame time (or the unscaled
// frame time for animators in UnscaledTime mode), in the order they were enabled.
class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}
  void OnFramePhase(FramePhase phase) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
