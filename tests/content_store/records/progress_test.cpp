/*
 * Steps SceneUtilities::Progress by hand against an operation whose progress the test sets, and
 * checks what reaches the callback and the log. Start runs the routine up to its first wait, and
 * each engine tick lets it look at the operation once more, so a value set between two ticks is
 * seen at the next one.
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <vector>

#include "content_store/records/scene_utilities.h"
#include "engine/scene/async_operation.h"
#include "logged_line.h"
#include "platform/capture_log_sink.h"
#include "routine_runner.h"

namespace Orvanta::SceneManagement {
namespace {

// A number format with a decimal comma. Installed globally, it exposes formatting that follows the
// user's locale.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class ProgressTest : public ::testing::Test {
 protected:
  // The debug flag belongs to the class and not to the fixture, so it would carry over into later
  // tests.
  void TearDown() override { SceneUtilities::Reset(); }

  std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink logGuard{log};
  engine::Engine engine;
  records_test::RoutineRunner runner{engine};
  std::shared_ptr<engine::AsyncOperation> operation = std::make_shared<engine::AsyncOperation>();
  std::vector<float> reported;
  ProgressUpdate updater = [this](float percent) { reported.push_back(percent); };
};

TEST_F(ProgressTest, ReportsEachChangeOnceAndNotTheCompletingFrame) {
  const auto handle =
      runner.Start(SceneUtilities::Progress("download_file_message", operation, updater));
  EXPECT_TRUE(reported.empty());  // 0 is where it starts, not a change

  operation->SetProgress(0.25f);
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);  // unchanged: not reported again
  operation->SetProgress(0.5f);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_TRUE(handle.IsRunning());

  operation->Complete();
  // This tick finds the operation done and ends the routine without calling the updater, so no 1
  // is added to the list.
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(reported, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(ProgressTest, TheDebugLineNamesTheKeyAndAPercentWithOneDecimal) {
  // The locale takes ownership of the facet made with new. The percent is formatted while the
  // comma is in force: 0.3337 becomes 33.37 and is written as 33.4, with a dot.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  SceneUtilities::debugEnabled = true;
  const auto handle =
      runner.Start(SceneUtilities::Progress("loading_key", operation));  // no updater
  operation->SetProgress(0.3337f);
  engine.Tick(1.0 / 60);
  std::locale::global(previous);
  EXPECT_TRUE(records_test::LoggedLine(*log, platform::LogLevel::Info, "loading_key: 33.4%"))
      << testing::PrintToString(log->Messages(platform::LogLevel::Info));

  SceneUtilities::debugEnabled = false;
  operation->SetProgress(0.9f);
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(log->Contains("90.0%"));
}

TEST_F(ProgressTest, AnOperationAlreadyDoneEndsAfterOneFrame) {
  operation->Complete();
  // A completed operation reads as 1, which differs from the starting 0 and is therefore reported
  // at once; the one frame allowed then ends the routine.
  EXPECT_TRUE(runner.RunToEnd(SceneUtilities::Progress("k", operation, updater), 1));
  EXPECT_EQ(reported, std::vector<float>{1.0f});  // read before the first wait
}

}  // namespace
}  // namespace Orvanta::SceneManagement
