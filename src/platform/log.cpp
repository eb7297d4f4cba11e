/*
 * Keeps one list of sinks and one clock for the whole process behind a mutex. Each message is
 * stamped under that mutex, then handed to a copy of the list after it is released, so several
 * threads may be inside the same sink at once and sinks must do their own locking.
 */
#include "platform/log.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  Log::Clock clock;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& state = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  LogRecord record{level, std::string(message), 0, 0.0};
  {
    std::lock_guard lock(state.mutex);
    sinks = state.sinks;
    // The clock runs with the mutex held, so it must not log or change sinks itself. Without a
    // clock both stamps stay 0.
    if (state.clock) std::tie(record.frame, record.time) = state.clock();
  }
  // The copied pointers keep a sink alive if another thread removes it meanwhile; it may still
  // receive this record.
  for (auto& sink : sinks) sink->Write(record);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const LogSink* sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [sink](const auto& s) { return s.get() == sink; });
}

void Log::SetClock(Clock clock) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.clock = std::move(clock);
}

ScopedLogSink::ScopedLogSink(std::shared_ptr<LogSink> sink) : sink_(std::move(sink)) {
  Log::AddSink(sink_);
}

ScopedLogSink::~ScopedLogSink() { Log::RemoveSink(sink_.get()); }

}  // namespace platform
