/*
 * A log sink that holds its records in memory and can be queried from other threads while logging
 * goes on.
 */
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace platform {

// Keeps every line it receives; tests read them back.
class CaptureLogSink : public LogSink {
 public:
  void Write(const LogRecord& record) override;

  std::vector<LogRecord> Records() const;
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear();

 private:
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  // Grows with each write until Clear empties it.
  std::vector<LogRecord> records_;
};

}  // namespace platform
