#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class ImageTrackerBehaviour;

// Pauses and resumes AR tracking together with the screen's sleep: the screen stays awake while
// the camera is tracking and may sleep again while tracking is paused.
class TrackingManager : public engine::Component {
 public:
  TrackingManager() : Component(false) {}

  // The screen's sleep timeout when the manager was created.
  int screenTimeout = 0;
  engine::Ref<ImageTrackerBehaviour> imageTracker;

  // Every target tracked at this moment is reported lost.
  void PauseTracking();
  void ResumeTracking();

 protected:
  void Awake() override;
};
