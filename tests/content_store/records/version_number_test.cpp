/*
 * Checks how a version text becomes a single float. The first dot is the decimal point and later
 * dots are dropped, so the parts after it run together as decimals. Text that is not a plain
 * number as a whole gives 0 and no error, which makes it equal to version 0.
 */
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <string>

#include "content_store/records/scene_utilities.h"
#include "logged_line.h"
#include "platform/capture_log_sink.h"

namespace Orvanta::SceneManagement {
namespace {

// A language that writes "1,5" for one and a half.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

class VersionNumberTest : public ::testing::Test {
 protected:
  void TearDown() override { SceneUtilities::Reset(); }
};

TEST_F(VersionNumberTest, VersionsReadAsDecimalNumbers) {
  struct Case {
    const char* text;
    float expected;
  };
  // "1.2.3" is read as 1.23 and "0.0.1" as 0.01, while "1.2.10" becomes 1.210 and so equals 1.21.
  // White space around the number is accepted, but a letter anywhere makes the result 0, including
  // forms such as "nan" and "1e5" that C's strtof would take.
  const Case cases[] = {
      {"1.2.3", 1.23f},
      {"1.2.10", 1.210f},
      {"1.10", 1.1f},
      {"1.9", 1.9f},
      {"2", 2.0f},
      {"0.0.1", 0.01f},
      {"10.0.0", 10.0f},
      {"1.", 1.0f},
      {" 1.5 ", 1.5f},
      {"", 0.0f},
      {"1.0b", 0.0f},
      {"v1.2", 0.0f},
      {"1,5", 0.0f},
      {".", 0.0f},
      {"abc", 0.0f},
      {"nan", 0.0f},
      {"inf", 0.0f},
      {"1e99", 0.0f},
      // An exponent is letters too; a sign is part of the number.
      {"1e5", 0.0f},
      {"2.5E1", 0.0f},
      {"+1.5", 1.5f},
      {"-1.5", -1.5f},
      {"+-1", 0.0f},
      {"+", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(SceneUtilities::VersionStringToFloat(c.text), c.expected);
  }
  // What the start-up compares: 1.10 is below 1.9.
  EXPECT_LT(SceneUtilities::VersionStringToFloat("1.10"),
            SceneUtilities::VersionStringToFloat("1.9"));
}

TEST_F(VersionNumberTest, TheDecimalPointIsADotWhateverTheLanguage) {
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const float value = SceneUtilities::VersionStringToFloat("1.5");
  const float comma = SceneUtilities::VersionStringToFloat("1,5");
  // Both values are read while the comma is in force, and the old locale is back before the
  // checks, so a failing one cannot leave it changed for later tests.
  std::locale::global(previous);
  EXPECT_FLOAT_EQ(value, 1.5f);
  EXPECT_FLOAT_EQ(comma, 0.0f);
}

TEST_F(VersionNumberTest, TheTextReadIsLoggedWithTheDebugFlag) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  (void)SceneUtilities::VersionStringToFloat("3.1.4");
  EXPECT_FALSE(log->Contains("Version to parse"));
  SceneUtilities::debugEnabled = true;
  (void)SceneUtilities::VersionStringToFloat("3.1.4");
  // The logged text is the one after the second dot was dropped, 3.14, and not the 3.1.4 passed
  // in.
  EXPECT_TRUE(records_test::LoggedLine(*log, platform::LogLevel::Info, "Version to parse: 3.14"));
}

}  // namespace
}  // namespace Orvanta::SceneManagement
