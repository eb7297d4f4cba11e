/*
 * Asks the platform's permission requester for the microphone alone; without a requester it logs
 * an error and returns.
 */
#include "capture/microphone_permission.h"

#include <string>

#include "engine/engine.h"
#include "platform/capture/permissions.h"
#include "platform/log.h"

void RequestMicrophoneAccess(engine::Engine& engine, bool checkFirst) {
  platform::PermissionRequester* requester = engine.services().permissions;
  if (!requester) {
    platform::Log::Error("No permission requester on this platform to ask for the microphone");
    return;
  }
  const std::string microphone(platform::kMicrophonePermission);
  // Without checkFirst the request goes out even if access is already granted.
  if (checkFirst && requester->Check(microphone) == platform::PermissionStatus::Granted) return;
  const auto answers = requester->Request({microphone});
  // An empty answer list counts as Denied, and front() is not called on it.
  const auto answer = answers.empty() ? platform::PermissionStatus::Denied : answers.front();
  if (answer != platform::PermissionStatus::Granted)
    platform::Log::Info("Permission state: " + std::string(platform::ToString(answer)));
}
