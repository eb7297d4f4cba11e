#pragma once

#include <filesystem>
#include <functional>

#include "backends/backend_only.h"
#include "platform/analytics/analytics.h"
#include "platform/json/json_lines_file.h"

namespace platform {

// Appends each event to a file as one line {"time":..., "name":..., "parameters":{...}}.
// Events that cannot be written are logged and dropped.
class JsonLinesAnalytics : public Analytics {
 public:
  // Seconds to stamp an event with; wall-clock seconds since 1970 unless a test sets its own.
  using Clock = std::function<double()>;
  static double WallClockSeconds();

  explicit JsonLinesAnalytics(const std::filesystem::path& file, Clock clock = WallClockSeconds);

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& OpenError() const { return file_.OpenError(); }

  void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;

 private:
  JsonLinesFile file_;
  Clock clock_;
};

}  // namespace platform
