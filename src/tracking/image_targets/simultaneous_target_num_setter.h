#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tracking/image_targets/image_target_controller.h"

// Raises the number of targets the image tracker follows at once when the picture above it is
// found (content that wants several pictures tracked side by side). The number stays when the
// picture is lost.
class SimultaneousTargetNumSetter : public engine::Component {
 public:
  SimultaneousTargetNumSetter() : Component(false) {}

  // Configured in the scene.
  int simultaneousTargets = 1;

  void Found(ImageTargetController::TargetHandle target);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<ImageTargetController> controller_;
  engine::Ref<ImageTrackerBehaviour> imageTracker_;
};
