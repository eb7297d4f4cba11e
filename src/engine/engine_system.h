#pragma once

namespace engine {

// Points in a frame at which engine systems (physics, animation, tweens, rendering) do their part.
enum class FramePhase { Poll, AfterUpdate, Physics, Render };

// A part of the engine made on first use (`Engine::system<T>()`) and called at every frame phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFramePhase(FramePhase phase) = 0;
};

}  // namespace engine
