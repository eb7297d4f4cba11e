/*
 * Formats each record under a mutex, so lines from different threads do not mix.
 */
#include "platform/terminal_log_sink.h"

namespace platform {

void TerminalLogSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  stream_ << '[' << ToString(record.level) << "] " << record.message << std::endl;
}

}  // namespace platform
