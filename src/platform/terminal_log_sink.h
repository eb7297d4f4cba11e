#pragma once

#include <chrono>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>

#include "platform/log.h"

namespace platform {

// How much of the log a terminal shows.
enum class TerminalVerbosity {
  Quiet,    // errors only
  Normal,   // every line
  Verbose,  // every line, with the frame and the run's time it was written at
};

// Writes each line as "HH:MM:SS.mmm [level] message" (local time of day) to a terminal stream,
// standard error by default.
class TerminalLogSink : public LogSink {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  explicit TerminalLogSink(std::ostream& stream = std::cerr,
                           TerminalVerbosity verbosity = TerminalVerbosity::Normal,
                           WallClock clock = std::chrono::system_clock::now)
      : stream_(stream), verbosity_(verbosity), clock_(std::move(clock)) {}
  void Write(const LogRecord& record) override;

 private:
  std::mutex mutex_;
  std::ostream& stream_;
  TerminalVerbosity verbosity_;
  WallClock clock_;
};

}  // namespace platform
