/*
 * Turns the camera collider's passage through planes in the hidden world into calls on the
 * doorway's PortalManager. Nothing happens unless the doorway is assigned and the camera is
 * inside; occlusion planes also check the current flag, so a repeated event changes nothing.
 */
#include "effects/portals/portal_content_planes.h"

#include "effects/portals/portal_geometry.h"
#include "engine/core/game_object.h"
#include "platform/log.h"

void PortalContentOclussinPlanes::OnTriggerEnter(engine::Collider& other) {
  if (!effects::IsPortalSwitcher(other) || !PortalPlane) return;
  if (PortalPlane->isInside && PortalPlane->isTransparent) PortalPlane->ChangeToOpaque();
}

void PortalContentOclussinPlanes::OnTriggerExit(engine::Collider& other) {
  if (!effects::IsPortalSwitcher(other) || !PortalPlane) return;
  if (PortalPlane->isInside && !PortalPlane->isTransparent) PortalPlane->ChangeToTransparent();
}

void PortalContentSeparationPlanes::OnTriggerExit(engine::Collider& other) {
  if (!effects::IsPortalSwitcher(other) || !PortalPlane || !PortalPlane->isInside) return;
  PortalPlane->ChangeToOpaque();
  platform::Log::Info("Portal: left the hidden world of '" + PortalPlane->gameObject().name() +
                      "' through its separation plane '" + gameObject().name() + "'");
  // This clears isInside, so further exits are ignored until the doorway is entered again.
  PortalPlane->OccludePortal(false);
}
