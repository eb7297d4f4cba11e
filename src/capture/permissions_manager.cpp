/*
 * Checks at Start whether a permission switched on by its flag is still not granted, and if so
 * asks for all the switched-on ones in a single request. RequestPermissionsIOS is a separate route
 * that asks for camera and microphone one after the other. Without a requester, these paths log an
 * error and do nothing more.
 */
#include "capture/permissions_manager.h"

#include <vector>

#include "engine/engine.h"
#include "platform/capture/permissions.h"
#include "platform/log.h"

namespace {

platform::PermissionRequester* Requester(const engine::Component& component) {
  platform::PermissionRequester* requester = component.engine().services().permissions;
  if (!requester)
    platform::Log::Error("PermissionsManager: no permission requester on this platform");
  return requester;
}

}  // namespace

void PermissionsManager::Start() {
  if (ShouldRequestPermissions()) RequestPermissions();
}

bool PermissionsManager::ShouldRequestPermissions() {
  platform::PermissionRequester* requester = Requester(*this);
  if (!requester) return false;
  const bool microphone =
      requester->Check(microphonePermission) == platform::PermissionStatus::Granted;
  const bool camera = requester->Check(cameraPermission) == platform::PermissionStatus::Granted;
  const bool location = requester->Check(locationPermission) == platform::PermissionStatus::Granted;
  const bool storage =
      requester->Check(extStoragePermission) == platform::PermissionStatus::Granted;
  // A missing permission counts only when its flag is set: with useCamera alone, a granted camera
  // gives false even if the microphone is denied.
  return (useMicrophone && !microphone) || (useCamera && !camera) || (useLocation && !location) ||
         (useExtStorage && !storage);
}

void PermissionsManager::RequestPermissions() {
  // Permissions already granted are included, since the flags alone decide.
  std::vector<std::string> wanted;
  if (useCamera) wanted.push_back(cameraPermission);
  if (useMicrophone) wanted.push_back(microphonePermission);
  if (useLocation) wanted.push_back(locationPermission);
  if (useExtStorage) wanted.push_back(extStoragePermission);
  // Returns before the requester is looked up, so a component with no flags set logs no error.
  if (wanted.empty()) return;
  platform::PermissionRequester* requester = Requester(*this);
  if (!requester) return;
  for (platform::PermissionStatus answer : requester->Request(wanted)) {
    if (answer == platform::PermissionStatus::Granted)
      platform::Log::Info("We have permission to access!" +
                          std::string(platform::ToString(answer)));
    else
      platform::Log::Info("Permission state: " + std::string(platform::ToString(answer)));
  }
}

engine::Routine PermissionsManager::RequestPermissionsIOS() {
  platform::PermissionRequester* requester = Requester(*this);
  if (!requester) co_return;
  // The flags are copied here, so changing them while the routine waits has no effect.
  const std::pair<bool, const std::string*> kinds[] = {{useCamera, &cameraPermission},
                                                       {useMicrophone, &microphonePermission}};
  for (const auto& [wanted, permission] : kinds) {
    if (!wanted) continue;
    requester->Request({*permission});
    // Holds the routine frame by frame until the grant, so the microphone is not asked for before
    // a wanted camera is granted.
    while (requester->Check(*permission) != platform::PermissionStatus::Granted)
      co_await engine::NextFrame();
  }
}
