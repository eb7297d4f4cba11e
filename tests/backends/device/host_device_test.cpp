/*
 * Checks that a host device reports the facts in its settings, takes the language from the
 * environment, and lets forced values win.
 */
#include "backends/device/host_device.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HostDevice, ReportsTheRunnersFactsAndTheForcedOnes) {
  HostDeviceSettings settings;
  settings.applicationVersion = "1.10";
  settings.screen = {720, 1280};
  settings.forcedReachability = NetworkReachability::NotReachable;
  // Answers for LANG only, so Romanian below has to come from "ro_RO.UTF-8".
  settings.environment = [](const char* name) -> std::optional<std::string> {
    if (std::string_view(name) == "LANG") return "ro_RO.UTF-8";
    return std::nullopt;
  };
  HostDevice device(settings);
  EXPECT_EQ(device.ApplicationVersion(), "1.10");
  EXPECT_EQ(device.Screen(), (ScreenSize{720, 1280}));
  EXPECT_EQ(device.Language(), SystemLanguage::Romanian);
  EXPECT_EQ(device.InternetReachability(), NetworkReachability::NotReachable);

  settings.forcedReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_EQ(HostDevice(settings).InternetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);

  // LANG still says Romanian here, so getting German shows that the forced language goes first.
  settings.forcedLanguage = SystemLanguage::German;
  EXPECT_EQ(HostDevice(settings).Language(), SystemLanguage::German);
}

}  // namespace
}  // namespace platform
