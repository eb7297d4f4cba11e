/*
 * Subscribes to an image target controller found through its parents when the component starts,
 * and on each found passes the configured count to the tracker. The subscription lasts until
 * OnDestroy removes it.
 */
#include "tracking/image_targets/simultaneous_target_num_setter.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/image_targets/image_tracker_behaviour.h"

void SimultaneousTargetNumSetter::Start() {
  controller_ = GetComponentInParent<ImageTargetController>();
  imageTracker_ = engine().FindObjectOfType<ImageTrackerBehaviour>();
  if (!controller_) {
    platform::Log::Warning("SimultaneousTargetNumSetter on " + name() +
                           " has no image target above it");
    return;
  }
  controller_->TargetFound.Add(this, &SimultaneousTargetNumSetter::Found);
}

void SimultaneousTargetNumSetter::OnDestroy() {
  if (controller_) controller_->TargetFound.Remove(this, &SimultaneousTargetNumSetter::Found);
}

void SimultaneousTargetNumSetter::Found(ImageTargetController::TargetHandle) {
  // Without a tracker in the scene, a find changes nothing.
  if (imageTracker_) imageTracker_->SetSimultaneousNum(simultaneousTargets);
}
