#pragma once

// Content that drives cameras of its own (portals into other worlds) and must switch them with
// the target's content.
class PortalCameraSwitch {
 public:
  virtual ~PortalCameraSwitch() = default;
  virtual void PortalCamerasSwitch(bool status) = 0;
};
