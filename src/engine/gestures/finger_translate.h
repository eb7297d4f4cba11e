#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/gestures/finger_filter.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Camera;

// Moves its object with the fingers: every frame it takes the filtered fingers and, when they
// moved, calls Translate with their average screen movement. The base moves the object to where
// its screen point went, at the same depth, as the camera (the given one, else the main one)
// sees it; derived components change what a movement does.
class FingerTranslate : public Component, public FingerFilter {
 public:
  Ref<engine::Camera> Camera;

  virtual void Translate(Vector2 screenDelta);

 protected:
  void Update() override;
  // Where the object's position goes when its screen point moves by `screenDelta`; none without a
  // camera.
  std::optional<Vector3> MovedWorldPoint(Vector2 screenDelta) const;
};

}  // namespace engine
