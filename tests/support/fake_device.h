/*
 * Answers each device query from a public field, so an assignment shows in the next call. Left
 * untouched, it reports a local network connection, version 1.0 and English.
 */
#pragma once

#include "platform/device/device.h"

namespace platform {

// A device whose facts tests set directly.
class FakeDevice : public Device {
 public:
  NetworkReachability InternetReachability() const override { return reachability; }
  std::string ApplicationVersion() const override { return applicationVersion; }
  SystemLanguage Language() const override { return language; }
  ScreenSize Screen() const override { return screen; }

  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string applicationVersion = "1.0";
  SystemLanguage language = SystemLanguage::English;
  ScreenSize screen{1080, 1920};
};

}  // namespace platform
