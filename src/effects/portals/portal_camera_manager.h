#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tracking/listeners/portal_camera_switch.h"

// Extra cameras a portal draws with, kept beside the AR camera and switched with the target's
// content.
class PortalCameraManager : public engine::Component, public PortalCameraSwitch {
 public:
  PortalCameraManager() : Component(false) {}
  std::vector<engine::Ref<engine::GameObject>> PortalCameras;

  void PortalCamerasSwitch(bool on) override;

 protected:
  void Start() override;
};
