#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
}

// Shows the overlay of the AR screen's state: idle, scanning or tracking. The canvases change at
// most once a frame, after the state changed.
class StateManager : public engine::Component {
 public:
  enum class State { Idle = 0, Scanning = 1, Tracking = 2 };

  // Configured in the scene.
  bool scanningAtStart = true;
  engine::Ref<engine::Canvas> idleCanvas;
  engine::Ref<engine::Canvas> scanningCanvas;
  engine::Ref<engine::Canvas> trackingCanvas;

  State state = State::Scanning;
  State previousState = State::Idle;

  void ChangeState(int stateIndex);

 protected:
  void Start() override;
  void Update() override;
};
