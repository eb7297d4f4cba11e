#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

// A sign that keeps facing the viewer while turning only about its parent's forward axis (the
// page's normal, for content lying on a page): every frame it looks at the camera's position
// projected onto the plane through itself perpendicular to that axis, with the axis's reverse as
// its up direction.
class RotateToCamera : public engine::Component {
 protected:
  void Update() override;

 private:
  engine::Vector3 projectionOnPlaneThroughOrigin;
  engine::Vector3 projectionOnPlaneThroughCurrentPosition;
};
