/*
 * Answers permission questions from a fixed set of denied names, with no prompt and no state that
 * changes: Request asks Check for each entry, so both agree.
 */
#include "backends/capture/desktop_permissions.h"

#include <array>
#include <utility>

namespace platform {

// Maps short names to full strings, the form in which Check compares them; a denied set holding
// "camera" would not match kCameraPermission unless the two were equal.
std::optional<std::string> DesktopPermissions::PermissionFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kNames{{
      {"camera", kCameraPermission},
      {"microphone", kMicrophonePermission},
      {"location", kLocationPermission},
      {"storage", kStoragePermission},
  }};
  for (const auto& [shortName, permission] : kNames)
    if (name == shortName || name == permission) return std::string(permission);
  return std::nullopt;
}

PermissionStatus DesktopPermissions::Check(std::string_view permission) const {
  return denied_.contains(std::string(permission)) ? PermissionStatus::Denied
                                                   : PermissionStatus::Granted;
}

std::vector<PermissionStatus> DesktopPermissions::Request(
    const std::vector<std::string>& permissions) {
  std::vector<PermissionStatus> answers;
  for (const auto& permission : permissions) answers.push_back(Check(permission));
  return answers;
}

}  // namespace platform
