/*
 * Tracks whether the camera is inside a flat doorway and sets the hidden world's stencil test to
 * match. Trigger enter and exit record contact with the camera's collider, while trigger stay
 * compares the camera's local offset with clipDistance.
 */
#include "effects/portals/portal_manager.h"

#include "effects/portals/portal_geometry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "platform/log.h"

void PortalManager::Start() {
  if (engine::Camera* camera = engine::Camera::main(engine()))
    MainCameraTransform = &camera->transform();
  // Materials must be gathered before OccludePortal, which writes the starting stencil test to
  // them.
  PortalContentMaterials = effects::HiddenWorldMaterials(PortalContent.get(), selfPatterns);
  OccludePortal(false);
}

void PortalManager::OccludePortal(bool occlude) {
  isInside = occlude;
  effects::SetEvery(PortalContentMaterials, effects::kStencilComp,
                    occlude ? effects::kStencilAlways : effects::kStencilEqual);
}

void PortalManager::ChangeToOpaque() {
  isTransparent = false;
  platform::Log::Info("ChangeToOpaque ");
}

void PortalManager::ChangeToTransparent() {
  isTransparent = true;
  platform::Log::Info("ChangeToTransparent ");
}

void PortalManager::OnTriggerEnter(engine::Collider& other) {
  if (effects::IsPortalSwitcher(other)) enteredPortal = true;
}

void PortalManager::OnTriggerExit(engine::Collider& other) {
  if (effects::IsPortalSwitcher(other)) enteredPortal = false;
}

void PortalManager::OnTriggerStay(engine::Collider&) {
  if (!MainCameraTransform) return;
  camPosInPortal =
      effects::LocalOffset(gameObject(), MainCameraTransform->position(), isRoundPortal);
  // With clipDistance 0.5, an offset of 0.4 or any negative one switches to inside during contact,
  // and leaves the state alone without it; 0.5 or more switches to outside.
  if (camPosInPortal < clipDistance) {
    if (enteredPortal) OccludePortal(true);
  } else {
    OccludePortal(false);
  }
}
