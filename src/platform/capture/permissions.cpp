/*
 * Gives a permission status its name; a value outside the enum reads as "Denied".
 */
#include "platform/capture/permissions.h"

namespace platform {

std::string_view ToString(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::Denied:
      return "Denied";
    case PermissionStatus::Granted:
      return "Granted";
    case PermissionStatus::ShouldAsk:
      return "ShouldAsk";
  }
  return "Denied";
}

}  // namespace platform
