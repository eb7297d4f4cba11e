/*
 * Checks the text that the two log sinks produce. The terminal sink writes to a string stream
 * under a fixed clock, so whole outputs can be compared for each verbosity; the JSON sink writes a
 * real file in a temporary folder, which is read back and parsed line by line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/json_lines_log_sink.h"
#include "platform/terminal_log_sink.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

// Lines carry the time of day they were written (here 09:05:03.042 UTC) and their level; a quiet
// terminal keeps errors only, a verbose one adds the frame and the run's time.
TEST(TerminalLogSink, WritesTimeAndLevelThenTheMessageAsVerboseAsAsked) {
  // The sink prints local time, so the zone is pinned to make the expected hour hold on any
  // machine.
  setenv("TZ", "UTC", 1);
  tzset();
  // Built up from the epoch as 20000 whole days, then 9 h, 5 min, 3 s and 42 ms; the days do not
  // show in the output. The LL suffix matters, as the total of about 1.7e12 ms does not fit in 32
  // bits.
  const auto at = std::chrono::system_clock::time_point(
      std::chrono::milliseconds((((20000LL * 24 + 9) * 60 + 5) * 60 + 3) * 1000 + 42));
  const struct {
    TerminalVerbosity verbosity;
    std::string expected;
  } cases[] = {
      {TerminalVerbosity::Normal,
       "09:05:03.042 [info] static variables assigned\n"
       "09:05:03.042 [warning] Local SceneInfoContainers already loaded\n"
       "09:05:03.042 [error] two\nlines\n"},
      {TerminalVerbosity::Quiet, "09:05:03.042 [error] two\nlines\n"},
      {TerminalVerbosity::Verbose,
       "09:05:03.042 [info] (frame 3, 0.500 s) static variables assigned\n"
       "09:05:03.042 [warning] (frame 0, 0.000 s) Local SceneInfoContainers already loaded\n"
       "09:05:03.042 [error] (frame 0, 0.000 s) two\nlines\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream terminal;
    TerminalLogSink sink(terminal, c.verbosity, [at] { return at; });
    sink.Write({LogLevel::Info, "static variables assigned", 3, 0.5});
    sink.Write({LogLevel::Warning, "Local SceneInfoContainers already loaded", 0, 0});
    // Only the first line of a message gets the prefix; its line break is written through as it
    // is.
    sink.Write({LogLevel::Error, "two\nlines", 0, 0});
    EXPECT_EQ(terminal.str(), c.expected) << static_cast<int>(c.verbosity);
  }
}

TEST(JsonLinesLogSink, ReplacesTheFileAndWritesOneObjectPerLine) {
  testing_support::TemporaryFolder folder;
  const auto file = folder / "log.jsonl";
  // If this line survived, parsing the file below would throw, since it is not JSON.
  std::ofstream(file) << "from an earlier run\n";
  {
    // The inner scope destroys the sink, and so closes its file, before the file is read.
    JsonLinesLogSink sink(file);
    ASSERT_TRUE(sink.IsOpen()) << sink.OpenError();
    sink.Write({LogLevel::Info, "Server text path: \"x\"\n", 12, 0.25});
    // The byte 0xff cannot occur in UTF-8 and JSON text must be valid, so the sink is expected to
    // write U+FFFD, the bytes EF BF BD, in its place.
    sink.Write({LogLevel::Error, "bad \xff byte", 13, 0.5});
  }
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"frame":12,"time":0.25,"level":"info",
                                               "message":"Server text path: \"x\"\n"})"));
  EXPECT_EQ(lines[1]["level"], "error");
  EXPECT_EQ(lines[1]["frame"], 13);
  EXPECT_EQ(lines[1]["message"], "bad \xef\xbf\xbd byte");
}

TEST(JsonLinesLogSink, AFileThatCannotBeOpenedIsReportedAndIgnored) {
  testing_support::TemporaryFolder folder;
  // The parent folder does not exist and the sink does not create it. The error has to name the
  // path, and a later write must do nothing rather than fail.
  JsonLinesLogSink sink(folder / "missing" / "log.jsonl");
  EXPECT_FALSE(sink.IsOpen());
  EXPECT_NE(sink.OpenError().find("missing"), std::string::npos);
  sink.Write({LogLevel::Info, "dropped", 0, 0});
}

}  // namespace
}  // namespace platform
