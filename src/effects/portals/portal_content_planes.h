#pragma once

#include "effects/portals/portal_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Trigger planes inside a portal's 3D content. Crossing an occlusion plane flips its doorway's
// transparency flag while the camera is inside.
class PortalContentOclussinPlanes : public engine::Component {
 public:
  PortalContentOclussinPlanes() : Component(false) {}
  engine::Ref<PortalManager> PortalPlane;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Leaving a separation plane from inside puts the camera back outside its doorway's world.
class PortalContentSeparationPlanes : public engine::Component {
 public:
  PortalContentSeparationPlanes() : Component(false) {}
  engine::Ref<PortalManager> PortalPlane;

 protected:
  void OnTriggerExit(engine::Collider& other) override;
};
