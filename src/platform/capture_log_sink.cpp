/*
 * Stores log records in order of arrival and searches them one by one. Every method takes the same
 * mutex, so one thread can log while another reads. Readers get copies, which later writes or a
 * Clear do not touch.
 */
#include "platform/capture_log_sink.h"

#include <algorithm>

namespace platform {

void CaptureLogSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> CaptureLogSink::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> CaptureLogSink::Messages(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.level == level) out.push_back(r.message);
  return out;
}

bool CaptureLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    // The match is case-sensitive, and an empty fragment is found in any message.
    return r.message.find(fragment) != std::string::npos;
  });
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(), [&](const LogRecord& r) {
    // Level and text must match in the same record, not in two different ones.
    return r.level == level && r.message.find(fragment) != std::string::npos;
  });
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace platform
