/*
 * Turns playback commands and controller events into a clip state, and a state into the one object
 * to show. Awake must have the controller before it can subscribe to the player's end and hand
 * itself over as the interface; OnDestroy takes the subscription back. Pause, Stop and Replay pass
 * the command to the base class first and then switch the display.
 */
#include "media/colliders_playback_controls.h"

#include "engine/core/transform.h"
#include "platform/log.h"

void CollidersPlaybackControls::Awake() {
  SetState(VideoController::ClipState::None);
  PlaybackControls::Awake();
  // The base Awake has either filled `controller` or begun to remove this component; in the second
  // case there is nothing to attach to.
  if (!HasController()) return;
  controller->videoPlayerDestroyed.Add(this, &CollidersPlaybackControls::PlayerDestroyed);
  controller->PlaybackInterface(this);
}

void CollidersPlaybackControls::OnDestroy() {
  if (controller)
    controller->videoPlayerDestroyed.Remove(this, &CollidersPlaybackControls::PlayerDestroyed);
}

void CollidersPlaybackControls::Pause() {
  PlaybackControls::Pause();
  SetState(VideoController::ClipState::Paused);
}

void CollidersPlaybackControls::Stop() {
  PlaybackControls::Stop();
  SetState(VideoController::ClipState::Prepared);
}

void CollidersPlaybackControls::Replay() {
  PlaybackControls::Replay();
  SetState(VideoController::ClipState::Playing);
}

void CollidersPlaybackControls::ScaleButtons(float ratio) {
  for (const auto& button : {playButton, pauseButton, replayButton}) {
    if (!button) continue;
    // Height is derived from width, so a repeated call gives the same shape: width 0.2 with ratio
    // 1.5 gives height 0.3.
    const engine::Vector3 scale = button->transform().localScale();
    button->transform().SetLocalScale({scale.x, scale.x * ratio, scale.z});
  }
}

void CollidersPlaybackControls::SetState(VideoController::ClipState state) {
  using State = VideoController::ClipState;
  bool play = false, pause = false, replay = false, preparing = false;
  switch (state) {
    case State::Unprepared:
      preparing = true;
      break;
    case State::Playing:
      pause = true;
      break;
    case State::Ended:
      replay = true;
      break;
    case State::None:
    case State::Prepared:
    case State::Paused:
      play = true;
      break;
    default:
      platform::Log::Warning("VideoControls State not recognized");
      // An unknown number, possible through SetStateValue, leaves the objects as they were.
      return;
  }
  const auto show = [](const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
  };
  show(playButton, play);
  show(pauseButton, pause);
  show(replayButton, replay);
  show(preparingVideoObject, preparing);
}
