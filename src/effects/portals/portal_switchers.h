#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class PortalManager;
class PortalManager360;

// Swap between two prepared variants of a 360 portal (A = portals[0], B = portals[1]) as the
// camera collider leaves the switcher's volume, so the doorway faces the side the camera is on.
class Portal360Switcher : public engine::Component {
 public:
  Portal360Switcher() : Component(false) {}
  std::vector<engine::Ref<engine::GameObject>> portals;
  float camPosInPortal = 0;

 protected:
  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;
};

// The same for a two-sided 3D portal: the variant facing the camera is shown; no occlusion.
class DoubleSidedPortalSwitcher : public engine::Component {
 public:
  DoubleSidedPortalSwitcher() : Component(false) {}
  std::vector<engine::Ref<engine::GameObject>> portals;
  float camPosInPortal = 0;

 protected:
  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;
};

// Four variants of a two-sided 360 portal in a grid (row 0: P0, P1; row 1: P2, P3): walking
// around from outside swaps rows, passing through from inside swaps within a row and turns the
// direction of travel every switcher shares.
class DoubleSidedPortalSwitcher360 : public engine::Component {
 public:
  DoubleSidedPortalSwitcher360() : Component(false) {}
  std::vector<engine::Ref<engine::GameObject>> Portals360;
  float camPosInPortal = 0;
  static inline int directionOfTravel = 1;

 protected:
  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::GameObject> portals[2][2];
};
