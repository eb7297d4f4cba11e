/*
 * Turns the image tracker's found and lost callbacks into scene events and keeps an idle countdown
 * from them. OnEnable and OnDisable pair the subscriptions, while Start looks up the tracking
 * manager and recording state before it pauses or resumes tracking. Dispatch replaces the pending
 * notification with a new coroutine that waits out a recording. ResumeTracking also starts the
 * countdown when the timer is enabled, so tracking can pause without a picture ever being seen.
 */
#include "tracking/listeners/ar_camera_event_listener.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/image_targets/image_tracker_behaviour.h"
#include "tracking/listeners/screen_recording_state.h"
#include "tracking/listeners/tracking_manager.h"

void ARCameraEventListener::OnEnable() {
  imageTracker = engine().FindObjectOfType<ImageTrackerBehaviour>();
  if (!imageTracker) return;
  imageTracker->TargetFound.Add(this, &ARCameraEventListener::Found);
  imageTracker->TargetLost.Add(this, &ARCameraEventListener::Lost);
}

void ARCameraEventListener::OnDisable() {
  if (!imageTracker) return;
  imageTracker->TargetFound.Remove(this, &ARCameraEventListener::Found);
  imageTracker->TargetLost.Remove(this, &ARCameraEventListener::Lost);
}

void ARCameraEventListener::Start() {
  // Raised directly rather than through Dispatch, so this first lost does not wait for a
  // recording.
  if (invokeImageLostAtStart) ImageLost.Invoke();
  aRManager = engine().FindObjectOfType<TrackingManager>();
  videoManager = engine().FindObjectOfType<ScreenRecordingState>();
  if (!aRManager)
    platform::Log::Warning("ARCameraEventListener on " + name() + " finds no TrackingManager");
  // A paused start begins no countdown; ResumeTracking does that later.
  if (startPaused)
    PauseTracking();
  else
    ResumeTracking();
}

void ARCameraEventListener::Found(ImageTargetController*) {
  // With idleTimer at 10, a find 9 seconds after the loss cancels the countdown before OnIdle is
  // raised.
  if (idleRoutine) StopCoroutine(idleRoutine);
  if (ImageFound.GetPersistentEventCount() == 0) return;
  Dispatch(true);
}

void ARCameraEventListener::Lost(ImageTargetController*) {
  if (idleTimerEnabled) RestartIdleTimer();
  if (ImageLost.GetPersistentEventCount() == 0) return;
  Dispatch(false);
}

void ARCameraEventListener::Dispatch(bool found) {
  if (invokeRoutine) StopCoroutine(invokeRoutine);
  invokeRoutine = StartCoroutine(InvokeEvents(found));
}

engine::Routine ARCameraEventListener::InvokeEvents(bool found) {
  // Not recording: raised at once, as without a recorder.
  while (videoManager && videoManager->IsRecordingScreen()) co_await engine::NextFrame();
  if (found)
    ImageFound.Invoke();
  else
    ImageLost.Invoke();
}

void ARCameraEventListener::RestartIdleTimer() {
  if (!idleTimerEnabled) return;
  if (idleRoutine) StopCoroutine(idleRoutine);
  idleRoutine = StartCoroutine(IdleTimer());
}

void ARCameraEventListener::StopIdleTimer() {
  if (idleTimerEnabled && idleRoutine) StopCoroutine(idleRoutine);
}

engine::Routine ARCameraEventListener::IdleTimer() {
  if (isIdle) co_await engine::NextFrame();
  co_await engine::WaitForSeconds(idleTimer);
  OnIdle.Invoke();
  PauseTracking();
}

void ARCameraEventListener::PauseTracking() {
  if (aRManager) aRManager->PauseTracking();
  isIdle = true;
}

void ARCameraEventListener::ResumeTracking() {
  // Cleared before the timer restarts, because IdleTimer waits an extra frame while it is set.
  isIdle = false;
  RestartIdleTimer();
  if (aRManager) aRManager->ResumeTracking();
}
