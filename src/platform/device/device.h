/*
 * Gives read-only access to facts about the host: a concrete device has to answer all four const
 * queries, and two screen sizes are equal only when width and height both match.
 */
#pragma once

#include <string>

#include "platform/device/network_reachability.h"
#include "platform/device/system_language.h"

namespace platform {

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// Facts about the device the application runs on.
class Device {
 public:
  virtual ~Device() = default;

  virtual NetworkReachability InternetReachability() const = 0;
  virtual std::string ApplicationVersion() const = 0;
  virtual SystemLanguage Language() const = 0;
  virtual ScreenSize Screen() const = 0;
};

}  // namespace platform
