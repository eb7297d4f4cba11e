#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/capture_log_sink.h"

namespace records_test {

// True when a line of exactly this text was logged at that level. The loaders' lines are read
// by people and log filters alike, so a fragment match is not enough.
inline bool LoggedLine(const platform::CaptureLogSink& log, platform::LogLevel level,
                       const std::string& line) {
  const std::vector<std::string> messages = log.Messages(level);
  return std::find(messages.begin(), messages.end(), line) != messages.end();
}

}  // namespace records_test
