#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

using AnalyticsParameters = std::map<std::string, std::string>;

// The analytics service: named custom events with string parameters.
class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace platform
