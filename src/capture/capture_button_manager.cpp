/*
 * Tells a tap from a hold with one coroutine per press, which reads the pressed flag that the
 * pointer-up handler clears. Starting and stopping both go through StartStopRecording, which flips
 * isRecording_; the timer routine watches that flag to know when to hide the label and end.
 */
#include "capture/capture_button_manager.h"

#include "capture/recording_time.h"
#include "engine/engine.h"
#include "platform/log.h"

void CaptureButtonManager::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (timerText) timerText->SetEnabled(false);
}

void CaptureButtonManager::OnPointerUp(const engine::PointerEventData&) { pressed = false; }

void CaptureButtonManager::OnPointerDown(const engine::PointerEventData&) {
  StartCoroutine(Countdown());
}

engine::Routine CaptureButtonManager::Countdown() {
  pressed = true;
  co_await engine::WaitForSeconds(kTapWindowSeconds);
  if (!pressed) {
    if (isRecording_)
      StartStopRecording();
    else
      onTap.Invoke();
    co_return;
  }
  if (isRecording_) {
    StartStopRecording();
    co_return;
  }
  // Counting begins after the tap window, so a video starts about 0.2 + 1.0 = 1.2 s into the
  // press. A release in between gives neither photo nor video.
  holdTime = 0;
  for (;;) {
    if (holdTime >= kHoldToRecordSeconds) {
      StartStopRecording();
      co_return;
    }
    holdTime += engine().time().deltaTime();
    if (!pressed) co_return;
    co_await engine::NextFrame();
  }
}

void CaptureButtonManager::StartStopRecording() {
  if (isRecording_) {
    platform::Log::Info("Video recording stoped");
    onTouchUp.Invoke();
    PlayOnce(audioSource.get(), recordStop);
    isRecording_ = false;
    return;
  }
  PlayOnce(audioSource.get(), recordStart);
  platform::Log::Info("Video recording started");
  onTouchDown.Invoke();
  // Set before the timer starts, since StartTimer ends at once when the flag is false.
  isRecording_ = true;
  if (timerText) StartCoroutine(StartTimer());
}

engine::Routine CaptureButtonManager::StartTimer() {
  timer = 0;
  if (timerText && !timerText->enabled()) timerText->SetEnabled(true);
  for (;;) {
    if (!isRecording_) {
      if (timerText) timerText->SetEnabled(false);
      co_return;
    }
    timer += engine().time().deltaTime();
    if (timerText) timerText->SetText(FormatRecordingTime(timer));
    // This clears isRecording_, so the pass on the next frame hides the label and ends the
    // routine.
    if (timer > maxRecordingTimeInSeconds) StartStopRecording();
    co_await engine::NextFrame();
  }
}
