/*
 * Turns a log record into one timestamped line and writes it to the stream, unless the verbosity
 * setting hides it.
 */
#include "platform/terminal_log_sink.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <ctime>

namespace platform {

void TerminalLogSink::Write(const LogRecord& record) {
  if (verbosity_ == TerminalVerbosity::Quiet && record.level != LogLevel::Error) return;
  const auto now = clock_();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder is the part within the second: 12345 ms gives 345.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::string line = fmt::format("{:%H:%M:%S}.{:03d} [{}] ", local, millis, ToString(record.level));
  if (verbosity_ == TerminalVerbosity::Verbose)
    line += fmt::format("(frame {}, {:.3f} s) ", record.frame, record.time);
  line += record.message;
  // Locked only once the line is built, so threads format in parallel but write one at a time.
  std::lock_guard lock(mutex_);
  stream_ << line << std::endl;
}

}  // namespace platform
