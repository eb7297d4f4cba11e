/*
 * Turns each log record into a JSON object, keys in the order they are assigned, and appends it to
 * a file opened once in the constructor.
 */
#include "platform/json_lines_log_sink.h"

#include <iostream>

namespace platform {

JsonLinesLogSink::JsonLinesLogSink(const std::filesystem::path& file)
    : file_(file, FileOpening::Truncate) {
  if (!file_.IsOpen())
    std::cerr << "[error] Log lines will not be written: " << file_.OpenError() << std::endl;
}

void JsonLinesLogSink::Write(const LogRecord& record) {
  // The constructor has already reported a file that did not open, so its lines are dropped
  // silently.
  if (!file_.IsOpen()) return;
  nlohmann::ordered_json line;
  line["frame"] = record.frame;
  line["time"] = record.time;
  line["level"] = ToString(record.level);
  line["message"] = record.message;
  if (auto failure = file_.Append(line))
    std::call_once(writeFailureReported_,
                   [&] { std::cerr << "[error] Log line not written: " << *failure << std::endl; });
}

}  // namespace platform
