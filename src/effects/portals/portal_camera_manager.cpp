/*
 * At start, places the assigned portal cameras at the AR camera's position and under its parent,
 * making them its siblings; a separate call switches them all on or off. Empty entries are skipped
 * in both.
 */
#include "effects/portals/portal_camera_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "platform/log.h"

void PortalCameraManager::Start() {
  engine::Camera* arCamera = engine::Camera::main(engine());
  if (!arCamera) {
    platform::Log::Warning(
        "PortalCameraManager: there is no AR camera to keep the portal cameras with");
    return;
  }
  engine::Transform& camera = arCamera->transform();
  for (const auto& object : PortalCameras) {
    if (!object) continue;
    // Set after reparenting, the position below has the last word.
    object->transform().SetParent(camera.parent(), true);
    object->transform().SetPosition(camera.position());
  }
}

void PortalCameraManager::PortalCamerasSwitch(bool on) {
  for (const auto& object : PortalCameras)
    if (object) object->SetActive(on);
}
