#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "media/playback_controls.h"

// Playback controls shown as 3D buttons on the video plane (taps on their colliders are bound to
// Play, Pause and Replay in the scene) and a "preparing" indicator, switched by clip state.
class CollidersPlaybackControls : public PlaybackControls, public IPlaybackInterface {
 public:
  // Configured in the scene.
  engine::Ref<engine::GameObject> playButton;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> replayButton;
  engine::Ref<engine::GameObject> preparingVideoObject;

  void Pause() override;
  void Stop() override;
  void Replay() override;
  void ScaleButtons(float ratio) override;
  void SetState(VideoController::ClipState state) override;
  // SetState for the scene's wiring, which passes numbers.
  void SetStateValue(int state) { SetState(static_cast<VideoController::ClipState>(state)); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void BeforePrepareVideo() override { SetState(VideoController::ClipState::Unprepared); }
  void AfterPrepareVideo() override { SetState(VideoController::ClipState::Playing); }

 private:
  void PlayerDestroyed() { SetState(VideoController::ClipState::None); }
};
