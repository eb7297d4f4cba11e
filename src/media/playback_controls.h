#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/routines/routine.h"
#include "media/playback_interfaces.h"
#include "media/video_controller.h"

// Drives a video controller with play, pause, stop and replay. Every play runs a preparation
// (which ends at once when the player is already prepared); a command given while a preparation
// runs replaces the pending one and is carried out when it ends, so the last command wins.
class PlaybackControls : public engine::Component, public IPlaybackControls {
 public:
  using PlaybackActionHandler = std::function<void()>;

  PlaybackControls() : Component(false) {}

  // Configured, else the one on the same object.
  engine::Ref<VideoController> controller;
  bool startedPrepare = false;
  PlaybackActionHandler afterPlayerPrepared;

  void Play() override;
  void Pause() override;
  void Stop() override;
  void Replay() override;

 protected:
  void Awake() override;
  virtual void BeforePrepareVideo() {}
  virtual void AfterPrepareVideo() {}
  // False when Awake gave up for lack of a controller (the component is then being removed).
  bool HasController() const { return static_cast<bool>(controller); }

 private:
  engine::Routine Prepare();
  // Runs `command` on the player now, or after the running preparation.
  void Command(void (engine::VideoPlayer::*command)());
};

// Controls without buttons of their own.
class BasicPlaybackControls : public PlaybackControls {};
