#pragma once

#include <span>
#include <vector>

#include "engine/engine_system.h"
#include "engine/events/event.h"
#include "engine/gestures/finger.h"

namespace engine {

class Camera;
class Engine;

// The gesture layer over the engine's touches. At the poll phase it brings its fingers up to
// date with this frame's touches: a new touch becomes a finger that remembers where it began and
// whether that was over the interface (a raycast target of a screen canvas), a moved one keeps
// its previous position for its movement, and a lifted one is marked `up`, announced through
// `fingerUp` and dropped at the next frame.
class TouchGestures : public EngineSystem {
 public:
  explicit TouchGestures(Engine& engine) : engine_(engine) {}
  void OnFramePhase(FramePhase phase) override;

  // Every finger of this frame, in the order they touched down.
  const std::vector<Finger>& fingers() const { return fingers_; }
  Event<const Finger&> fingerUp;

  // The average screen movement of the fingers since the last frame, in pixels; zero for none.
  static Vector2 ScreenDelta(std::span<const Finger* const> fingers);
  // The given camera, else the main one; null when there is neither.
  static Camera* CameraOrMain(Camera* given, const Engine& engine);
  // The share of the way to move towards a target this frame, for a dampening value (a rate per
  // second) and the frame time: 1 - e^(-dampening * dt), growing with both from 0 towards 1; a
  // negative dampening moves at once.
  static float DampenFactor(float dampening, float deltaTime);

 private:
  bool OverGui(Vector2 screenPoint);

  Engine& engine_;
  std::vector<Finger> fingers_;
};

}  // namespace engine
