#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

// A doorway into a 360 panorama. Inside, the panorama draws everywhere the doorway did not mark,
// and the doorway is drawn two-sided, so looking back through it shows the camera picture.
class PortalManager360 : public engine::Component {
 public:
  PortalManager360() : Component(false) {}

  float camPosInPortal = 0;
  bool isInside = false;
  bool isTouchingPortal = false;
  bool isTransparent = false;
  float clipDistance = 0.1f;
  bool isRoundPortal = false;
  engine::Ref<engine::GameObject> PortalContent;
  engine::Ref<PortalManager360> TwinPortal;

  void OccludePortal(bool occlude);
  void ChangeToOpaque();
  void ChangeToTransparent();

  const std::vector<std::shared_ptr<engine::Material>>& contentMaterials() const {
    return PortalContentMaterials;
  }
  const std::shared_ptr<engine::Material>& planeMaterial() const { return PortalPlaneMaterial; }

 protected:
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::Transform> MainCameraTransform;
  std::vector<std::shared_ptr<engine::Material>> PortalContentMaterials;
  std::shared_ptr<engine::Material> PortalPlaneMaterial;
};
