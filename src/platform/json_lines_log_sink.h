#pragma once

#include <filesystem>

#include "platform/json/json_lines_file.h"
#include "platform/log.h"

namespace platform {

// Writes each line to a file (replaced when the sink is made) as one JSON object:
// {"frame":..., "time":..., "level":"info"|"warning"|"error", "message":...}.
// A sink cannot report through the log it serves, so its own failures go to standard error,
// once per kind: the file not opening, and the first line that cannot be written.
class JsonLinesLogSink : public LogSink {
 public:
  explicit JsonLinesLogSink(const std::filesystem::path& file);

  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& OpenError() const { return file_.OpenError(); }

  void Write(const LogRecord& record) override;

 private:
  JsonLinesFile file_;
  std::once_flag writeFailureReported_;
};

}  // namespace platform
