/*
 * Flips a stored flag and hands it to the AR session found in Awake; a missing session or refused
 * switch logs a warning.
 */
#include "tracking/listeners/camera_torch.h"

#include "engine/engine.h"
#include "platform/log.h"
#include "tracking/camera/ar_session.h"

void CameraTorch::Awake() { aRSession = engine().FindObjectOfType<ARSession>(); }

void CameraTorch::ToggleTorch() {
  isOn = !isOn;
  if (!aRSession || !aRSession->SetTorch(isOn))
    platform::Log::Warning("The camera has no torch to switch");
}
