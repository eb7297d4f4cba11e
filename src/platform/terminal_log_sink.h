#pragma once

#include <iostream>
#include <mutex>
#include <ostream>

#include "platform/log.h"

namespace platform {

// Writes each line as "[level] message" to a terminal stream (standard error by default).
class TerminalLogSink : public LogSink {
 public:
  explicit TerminalLogSink(std::ostream& stream = std::cerr) : stream_(stream) {}
  void Write(const LogRecord& record) override;

 private:
  std::mutex mutex_;
  std::ostream& stream_;
};

}  // namespace platform
