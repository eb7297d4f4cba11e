#pragma once

#include "engine/math/vector3.h"
#include "tracking/image_targets/image_target_controller.h"

// One picture of a target made of several: when it is tracked it places the whole target object
// (its parent) as if this picture sat at its designed place in it.
class MultiTargetPartController : public ImageTargetController {
 public:
  // From this part to the target object, in this part's own rotation frame; computed at start.
  engine::Vector3 relativeContentPosition;

  void OnTracking(const engine::Matrix4x4& pose) override;

 protected:
  void Start() override;
};
