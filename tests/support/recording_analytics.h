#pragma once

#include <vector>

#include "platform/analytics/analytics.h"

namespace platform {

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  bool operator==(const AnalyticsEvent&) const = default;
};

// Keeps every event it receives, in order, for tests to read.
class RecordingAnalytics : public Analytics {
 public:
  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    events_.push_back({std::string(name), parameters});
  }

  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
