#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string message;
  long long frame = 0;
  double time = 0.0;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

// The engine log: one process-wide line stream that every layer writes to.
// Sinks decide where lines go; the engine supplies the frame and time stamps.
class Log {
 public:
  using Clock = std::function<std::pair<long long, double>()>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const LogSink* sink);
  static void SetClock(Clock clock);
};

// Keeps a sink registered for the lifetime of the guard.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(std::shared_ptr<LogSink> sink);
  ~ScopedLogSink();
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  std::shared_ptr<LogSink> sink_;
};

}  // namespace platform
