#include "effects/interaction/camera_switch.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/camera/ar_session.h"

void CameraSwitch::Awake() { aRSession = engine().FindObjectOfType<ARSession>(); }

void CameraSwitch::FlipCamera() {
  // The session may come with a scene loaded after this control.
  if (!aRSession) aRSession = engine().FindObjectOfType<ARSession>();
  if (!aRSession) {
    platform::Log::Error("CameraSwitch on " + name() + ": no AR session in the scene");
    return;
  }
  aRSession->FlipCamera();
}
