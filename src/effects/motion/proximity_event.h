#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"

namespace engine {
class Transform;
}

// Tells when the viewer comes near and goes away: after every frame's updates it measures the
// distance from the main camera and raises DoWhenNear on coming within `thresholdDistance`,
// DoWhenFar on going beyond it; exactly one of the two on the first frame.
class ProximityEvent : public engine::Component {
 public:
  float thresholdDistance = 25.0f;
  engine::SceneEvent DoWhenNear;
  engine::SceneEvent DoWhenFar;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float distance = 0.0f;
  engine::Ref<engine::Transform> camera;
  engine::Transform* thisObject = nullptr;
  bool isNear = false;
  bool isFar = false;
};
