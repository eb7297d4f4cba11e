#include "effects/portals/portal_manager_360.h"

#include <cmath>

#include "effects/portals/portal_geometry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "platform/log.h"

void PortalManager360::Awake() {
  if (engine::Camera* camera = engine::Camera::main(engine()))
    MainCameraTransform = &camera->transform();
  PortalContentMaterials = effects::HiddenWorldMaterials(PortalContent.get(), false);
  if (const auto* own = GetComponent<engine::Renderer>())
    PortalPlaneMaterial = own->sharedMaterial();
  OccludePortal(false);
}

void PortalManager360::OccludePortal(bool occlude) {
  isInside = occlude;
  effects::SetEvery(PortalContentMaterials, effects::kStencilComp,
                    occlude ? effects::kStencilNotEqual : effects::kStencilEqual);
  if (PortalPlaneMaterial)
    PortalPlaneMaterial->SetInt(effects::kCullMode,
                                occlude ? effects::kCullOff : effects::kCullBack);
}

void PortalManager360::ChangeToOpaque() {
  isTransparent = false;
  platform::Log::Info("ChangeToOpaque ");
}

void PortalManager360::ChangeToTransparent() {
  isTransparent = true;
  platform::Log::Info("ChangeToTransparent ");
}

void PortalManager360::OnTriggerEnter(engine::Collider& other) {
  if (effects::IsPortalSwitcher(other)) isTouchingPortal = true;
}

void PortalManager360::OnTriggerExit(engine::Collider& other) {
  if (effects::IsPortalSwitcher(other)) isTouchingPortal = false;
}

void PortalManager360::OnTriggerStay(engine::Collider&) {
  if (!MainCameraTransform) return;
  const float d =
      effects::LocalOffset(gameObject(), MainCameraTransform->position(), isRoundPortal);
  camPosInPortal = d;
  const float c = clipDistance;
  if (std::abs(d) < c && isTouchingPortal) {
    // Crossing the plane: the panorama is hidden on the way in and shown whole on the way out,
    // so the doorway's edge never cuts through the view.
    effects::SetEvery(PortalContentMaterials, effects::kStencilComp,
                      isInside ? effects::kStencilNever : effects::kStencilAlways);
  } else if (d < c) {
    // Also when already inside: a camera that went back into the crossing zone and then deeper
    // in again would otherwise keep the panorama hidden.
    if (isTouchingPortal) OccludePortal(true);
  } else if (isTouchingPortal) {
    OccludePortal(false);
    if (TwinPortal) TwinPortal->OccludePortal(false);
  }
}
