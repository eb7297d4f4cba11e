/*
 * Recording is toggled by one flag, isRecording, shared by the button handler and the per-frame
 * timer routine, which ends by itself once the flag drops.
 */
#include "capture/video_taker.h"

#include "capture/recording_time.h"
#include "engine/engine.h"
#include "platform/log.h"

void VideoTaker::Start() {
  if (timerText) timerText->SetEnabled(false);
  if (redDot) redDot->SetEnabled(true);
  replayCam = GetComponentInParent<ReplayCam>();
  audioSource = GetComponent<engine::AudioSource>();
  if (!replayCam) platform::Log::Error("VideoTaker on " + name() + " finds no ReplayCam above it");
}

void VideoTaker::StartStopVideoRecording() {
  if (!isRecording) {
    PlayOnce(audioSource.get(), startSound);
    if (replayCam) replayCam->StartRecording();
    // Set before the routine starts, because its loop tests the flag first and would end without
    // showing a time.
    isRecording = true;
    StartCoroutine(StartTimer());
    return;
  }
  if (replayCam) replayCam->StopRecording();
  PlayOnce(audioSource.get(), stopSound);
  isRecording = false;
}

engine::Routine VideoTaker::StartTimer() {
  timer = 0;
  while (isRecording) {
    timer += engine().time().deltaTime();
    // Runs on the first pass, since Start and the end of each recording leave the text disabled.
    if (timerText && !timerText->enabled()) {
      timerText->SetEnabled(true);
      if (redDot) redDot->SetEnabled(false);
    }
    if (timerText) timerText->SetText(FormatRecordingTime(timer));
    co_await engine::NextFrame();
  }
  if (timerText) timerText->SetEnabled(false);
  if (redDot) redDot->SetEnabled(true);
}
