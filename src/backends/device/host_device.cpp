/*
 * Answers questions about the device from the settings stored at construction; a forced
 * reachability or language wins, and otherwise the network interfaces or the environment lookup
 * are consulted during the call.
 */
#include "backends/device/host_device.h"

#include <utility>

namespace platform {

HostDevice::HostDevice(HostDeviceSettings settings) : settings_(std::move(settings)) {}

NetworkReachability HostDevice::InternetReachability() const {
  if (settings_.forcedReachability) return *settings_.forcedReachability;
  return ReadInterfaceReachability();
}

std::string HostDevice::ApplicationVersion() const { return settings_.applicationVersion; }

SystemLanguage HostDevice::Language() const {
  if (settings_.forcedLanguage) return *settings_.forcedLanguage;
  return SystemLanguageFromEnvironment(settings_.environment);
}

ScreenSize HostDevice::Screen() const { return settings_.screen; }

}  // namespace platform
