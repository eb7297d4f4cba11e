#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A runtime permission's state, with the values the requester passes on.
enum class PermissionStatus { Denied = 0, Granted = 1, ShouldAsk = 2 };

// The member's name as declared ("Granted").
std::string_view ToString(PermissionStatus status);

inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";
inline constexpr std::string_view kMicrophonePermission = "android.permission.RECORD_AUDIO";
inline constexpr std::string_view kLocationPermission = "android.permission.ACCESS_FINE_LOCATION";
inline constexpr std::string_view kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

// Asks the user for runtime permissions, named by their system strings.
class PermissionRequester {
 public:
  virtual ~PermissionRequester() = default;
  virtual PermissionStatus Check(std::string_view permission) const = 0;
  // One answer per permission, in the order asked; returns once the user has answered them all.
  virtual std::vector<PermissionStatus> Request(const std::vector<std::string>& permissions) = 0;
};

}  // namespace platform
