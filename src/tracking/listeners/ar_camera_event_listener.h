#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/events/scene_event.h"
#include "engine/routines/routine.h"

class ImageTargetController;
class ImageTrackerBehaviour;
class ScreenRecordingState;
class TrackingManager;

// The AR scene's camera-wide listener: raises ImageFound and ImageLost when any target is found
// or lost (held back while the screen is recorded; only the latest change is raised when the
// recording ends) and runs the idle timer: idleTimer seconds after the last loss without a new
// find it raises OnIdle and pauses tracking.
class ARCameraEventListener : public engine::Component {
 public:
  ARCameraEventListener() : Component(false) {}

  // Configured in the scene.
  float idleTimer = 10;
  bool idleTimerEnabled = true;
  bool invokeImageLostAtStart = true;
  bool startPaused = true;
  engine::SceneEvent ImageFound;
  engine::SceneEvent ImageLost;
  engine::SceneEvent OnIdle;

  engine::Ref<ImageTrackerBehaviour> imageTracker;
  engine::Ref<TrackingManager> aRManager;
  engine::RoutineHandle idleRoutine;
  engine::RoutineHandle invokeRoutine;
  bool isIdle = false;
  engine::Ref<ScreenRecordingState> videoManager;

  void Found(ImageTargetController* target);
  void Lost(ImageTargetController* target);
  void PauseTracking();
  void ResumeTracking();
  void RestartIdleTimer();
  void StopIdleTimer();
  engine::Routine InvokeEvents(bool found);
  engine::Routine IdleTimer();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Dispatch(bool found);
};
