#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backends/backend_only.h"
#include "platform/capture/permissions.h"

namespace platform {

// A desktop asks no one: every permission is granted but those the run was told to deny, which
// are denied whether checked or requested.
class DesktopPermissions : public PermissionRequester {
 public:
  explicit DesktopPermissions(std::set<std::string> denied = {}) : denied_(std::move(denied)) {}

  // The system string for a name given on the command line: the string itself, or one of the
  // short names "camera", "microphone", "location", "storage"; none for anything else.
  static std::optional<std::string> PermissionFromName(std::string_view name);

  PermissionStatus Check(std::string_view permission) const override;
  std::vector<PermissionStatus> Request(const std::vector<std::string>& permissions) override;

 private:
  std::set<std::string> denied_;
};

}  // namespace platform
