#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"
#include "engine/math/vector2.h"

namespace engine {
class Collider;
}

// A 3D button: a single finger that touches down on its collider, on the "ContentDownloadButton"
// layer within 100 units of the main camera, raises onClick. Two fingers at once click nothing.
class Check3DObjectClicked : public engine::Component {
 public:
  static constexpr const char* kLayer = "ContentDownloadButton";
  static constexpr float kReach = 100.0f;

  engine::Ref<engine::Collider> gameObjectToHit;
  engine::SceneEvent onClick;

  void CheckClick(engine::Vector2 screenPosition);

 protected:
  void Start() override;
  void Update() override;

 private:
  int collisionLayerMask = 0;
};
