#pragma once

#include "engine/core/component.h"
#include "engine/events/scene_event.h"

// Makes a 3D button of an object with a collider: a touch that begins on the collider, as the
// main camera sees it, raises OnTap (bound in the scene to Play, Pause, Replay...).
class ColliderTap : public engine::Component {
 public:
  engine::SceneEvent OnTap;

 protected:
  void Update() override;
};
