#pragma once

#include <optional>

#include "backends/backend_only.h"
#include "platform/device/device.h"

namespace platform {

// What the runner tells the host device; the rest is read from the host.
struct HostDeviceSettings {
  std::string applicationVersion;
  // A headless run has no screen of its own; this is the size the views are laid out for.
  ScreenSize screen{1080, 1920};
  // Set to run as if the device were offline (or online) whatever its interfaces say.
  std::optional<NetworkReachability> forcedReachability;
  // Set to run as if the device reported this system language whatever the locale says.
  std::optional<SystemLanguage> forcedLanguage;
  EnvironmentLookup environment = ProcessEnvironment;
};

// The device this process runs on: reachability from its network interfaces (read at every
// call), language from its locale variables, unless the settings force them.
class HostDevice : public Device {
 public:
  explicit HostDevice(HostDeviceSettings settings);

  NetworkReachability InternetReachability() const override;
  std::string ApplicationVersion() const override;
  SystemLanguage Language() const override;
  ScreenSize Screen() const override;

 private:
  HostDeviceSettings settings_;
};

}  // namespace platform
