/*
 * Builds one JSON object per event and appends it to a file that stays open for the object's
 * lifetime, keeping lines from earlier runs. A failed opening or append goes to the log, not to
 * the caller.
 */
#include "backends/analytics/json_lines_analytics.h"

#include <chrono>
#include <utility>

#include "platform/log.h"

namespace platform {

double JsonLinesAnalytics::WallClockSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& file, Clock clock)
    : file_(file, FileOpening::Append), clock_(std::move(clock)) {
  if (!file_.IsOpen()) Log::Error("Analytics events will not be recorded: " + file_.OpenError());
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  // The ordered variant keeps insertion order, so each line starts with the time and the name.
  nlohmann::ordered_json event;
  event["time"] = clock_();
  event["name"] = name;
  // Set up front so that an event without parameters still writes an empty object.
  event["parameters"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) event["parameters"][key] = value;
  if (auto failure = file_.Append(event))
    Log::Error("Analytics event \"" + std::string(name) + "\" was not recorded: " + *failure);
}

}  // namespace platform
