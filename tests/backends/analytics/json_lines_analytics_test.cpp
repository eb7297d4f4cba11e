/*
 * Writes analytics events to a file through one instance and then a second, and reads them back as
 * JSON, one object per line. The clock is passed in as a function, so the recorded times are
 * exact. The other test opens a path that cannot exist and follows the failure through IsOpen and
 * the captured log.
 */
#include "backends/analytics/json_lines_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture_log_sink.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

// parse throws on a malformed or blank line, so a broken record fails the test instead of being
// skipped.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(JsonLinesAnalytics, AppendsOneLinePerEventWithTimeNameAndParameters) {
  testing_support::TemporaryFolder folder;
  const auto file = folder / "analytics.jsonl";
  double now = 12.5;
  {
    // The clock reads now by reference, so changing it between events changes the next recorded
    // time. The enclosing block destroys this instance before the file is opened again.
    JsonLinesAnalytics analytics(file, [&] { return now; });
    ASSERT_TRUE(analytics.IsOpen()) << analytics.OpenError();
    // The quotes and the newline must be escaped, or this record would spread over two lines.
    analytics.CustomEvent("targetFound", {{"targetName", "Page \"7\"\nleft"}});
    now = 13.0;
    analytics.CustomEvent("open_website", {{"url", "https://example.org"}, {"from", "module"}});
  }
  JsonLinesAnalytics reopened(file, [] { return 20.0; });
  reopened.CustomEvent("targetLost", {});

  const std::vector<nlohmann::json> lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u) << "events are appended, also across instances";
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":12.5,"name":"targetFound",
                                               "parameters":{"targetName":"Page \"7\"\nleft"}})"));
  EXPECT_EQ(lines[1]["time"], 13.0);
  EXPECT_EQ(lines[1]["parameters"],
            nlohmann::json({{"url", "https://example.org"}, {"from", "module"}}));
  EXPECT_EQ(lines[2]["name"], "targetLost");
  EXPECT_TRUE(lines[2]["parameters"].is_object() && lines[2]["parameters"].empty());
}

TEST(JsonLinesAnalytics, AFileThatCannotBeOpenedIsLoggedAndEventsAreReportedAsLost) {
  auto log = std::make_shared<CaptureLogSink>();
  // Installed before the analytics object, because the failed open is logged while that object is
  // constructed.
  ScopedLogSink guard(log);
  testing_support::TemporaryFolder folder;
  JsonLinesAnalytics analytics(folder / "missing" / "analytics.jsonl");
  EXPECT_FALSE(analytics.IsOpen());
  EXPECT_TRUE(log->Contains(LogLevel::Error, "missing"));
  analytics.CustomEvent("targetFound", {{"targetName", "a"}});
  EXPECT_TRUE(log->Contains(LogLevel::Error, "\"targetFound\" was not recorded"));
}

}  // namespace
}  // namespace platform
