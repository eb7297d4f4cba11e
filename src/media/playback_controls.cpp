/*
 * Runs player commands around a coroutine that prepares the video. Play stores an action and
 * starts Prepare; Pause, Stop and Replay go through Command, which replaces that action while
 * `startedPrepare` is set and otherwise calls the player directly.
 */
#include "media/playback_controls.h"

#include "engine/engine.h"
#include "platform/log.h"

void PlaybackControls::Awake() {
  if (!controller) controller = gameObject().GetComponent<VideoController>();
  if (controller) return;
  platform::Log::Warning("No video controller available. Cannot enable playback controls.");
  engine::Destroy(this);
}

void PlaybackControls::Play() {
  if (!controller) return;
  const engine::Ref<VideoController> video = controller;
  // Stored before Prepare starts, since preparing a ready player can end at once. The controller
  // and its player are tested again inside because either may be gone by then.
  afterPlayerPrepared = [video] {
    if (video && video->VideoPlayer()) video->VideoPlayer()->Play();
  };
  StartCoroutine(Prepare());
}

engine::Routine PlaybackControls::Prepare() {
  startedPrepare = true;
  BeforePrepareVideo();
  co_await engine::Run(controller->PrepareVideo());
  // Cleared before the hook, so a command given from there on reaches the player directly.
  startedPrepare = false;
  AfterPrepareVideo();
  if (afterPlayerPrepared) afterPlayerPrepared();
}

void PlaybackControls::Command(void (engine::VideoPlayer::*command)()) {
  if (!controller) return;
  const engine::Ref<VideoController> video = controller;
  if (startedPrepare) {
    afterPlayerPrepared = [video, command] {
      if (video && video->VideoPlayer()) (video->VideoPlayer()->*command)();
    };
    return;
  }
  if (engine::VideoPlayer* player = video->VideoPlayer()) (player->*command)();
}

void PlaybackControls::Pause() { Command(&engine::VideoPlayer::Pause); }
void PlaybackControls::Stop() { Command(&engine::VideoPlayer::Stop); }
void PlaybackControls::Replay() { Command(&engine::VideoPlayer::Play); }
