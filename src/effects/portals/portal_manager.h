#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"

// A flat doorway into 3D content: outside, the hidden world's materials draw only where the
// doorway marked the stencil; once the camera has passed through the plane, everywhere.
class PortalManager : public engine::Component {
 public:
  PortalManager() : Component(false) {}

  float camPosInPortal = 0;
  bool isInside = false;
  bool enteredPortal = false;
  bool isTransparent = false;
  float clipDistance = 0.5f;
  bool isRoundPortal = false;
  bool selfPatterns = false;
  engine::Ref<engine::GameObject> PortalContent;

  void OccludePortal(bool occlude);
  void ChangeToOpaque();
  void ChangeToTransparent();

  const std::vector<std::shared_ptr<engine::Material>>& contentMaterials() const {
    return PortalContentMaterials;
  }

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<engine::Transform> MainCameraTransform;
  std::vector<std::shared_ptr<engine::Material>> PortalContentMaterials;
};
