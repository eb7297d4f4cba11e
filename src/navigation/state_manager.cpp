/*
 * Separates asking for a state from showing it: ChangeState only records the request, and the next
 * Update hides the three canvases and enables the one that matches. previousState holds what was
 * last shown, so several changes within one frame end in a single switch.
 */
#include "navigation/state_manager.h"

#include "engine/ui/canvas.h"
#include "platform/log.h"

void StateManager::Start() {
  if (scanningAtStart) state = State::Scanning;
}

void StateManager::ChangeState(int stateIndex) {
  // The bounds follow the enum's values, so a new state needs a higher limit here.
  if (stateIndex < 0 || stateIndex > 2) {
    platform::Log::Warning("State doesn't exist or is null");
    return;
  }
  state = static_cast<State>(stateIndex);
}

void StateManager::Update() {
  if (state == previousState) return;
  for (const auto& canvas : {idleCanvas, scanningCanvas, trackingCanvas})
    if (canvas) canvas->SetEnabled(false);
  const engine::Ref<engine::Canvas>& shown = state == State::Tracking   ? trackingCanvas
                                             : state == State::Scanning ? scanningCanvas
                                                                        : idleCanvas;
  if (shown) shown->SetEnabled(true);
  previousState = state;
}
