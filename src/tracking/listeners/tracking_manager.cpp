/*
 * Switches the image tracker and the AR engine in mirrored order: a pause stops the tracker before
 * the engine, and a resume wakes the engine before the tracker starts.
 */
#include "tracking/listeners/tracking_manager.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/ar_engine/ar_engine.h"
#include "tracking/image_targets/image_tracker_behaviour.h"

void TrackingManager::Awake() {
  // Read before the override below; otherwise a pause would restore the never-sleep setting.
  screenTimeout = engine().screen().sleepTimeout();
  engine().screen().SetSleepTimeout(engine::Screen::kNeverSleep);
  imageTracker = engine().FindObjectOfType<ImageTrackerBehaviour>();
}

void TrackingManager::PauseTracking() {
  engine().screen().SetSleepTimeout(screenTimeout);
  if (imageTracker) imageTracker->StopTracker();
  engine().system<tracking::ArEngine>().Pause();
}

void TrackingManager::ResumeTracking() {
  engine().system<tracking::ArEngine>().Resume();
  engine().screen().SetSleepTimeout(engine::Screen::kNeverSleep);
  if (imageTracker && !imageTracker->StartTracker())
    platform::Log::Error("The image tracker cannot start");
}
