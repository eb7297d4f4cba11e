/*
 * Checks how ParseRunScript turns script text, one JSON object a line, into steps, and how it
 * words a refusal. The result holds either the steps or an error text. One test follows a good
 * script through to the parsed fields, one runs single bad lines from a table, and one covers what
 * applies to a script as a whole.
 */
#include "app/script/script_step.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Blank lines and lines opening with // or # give no step but still count, so these six lines give
// three steps, numbered 2, 5 and 6.
TEST(ParseRunScript, ReadsStepsWithTheirLinesAndTiming) {
  const auto steps = ParseRunScript(
      "// enter the AR scene\n"
      "{\"do\": \"wait-scene\", \"scene\": \"Main\", \"timeout\": 20}\n"
      "\n"
      "# then tap\n"
      "{\"do\": \"tap\", \"object\": \"Canvas/Layout/OpenAR\", \"frame\": 120}\n"
      "{\"do\": \"key\", \"key\": \"back\", \"time\": 2.5}\n");
  ASSERT_TRUE(steps) << steps.Error();
  // The indexes 0 to 2 below rely on this count, so a mismatch ends the test here.
  ASSERT_EQ(steps.Value().size(), 3u);
  EXPECT_EQ(steps.Value()[0].line, 2);
  EXPECT_EQ(steps.Value()[0].Describe(), "line 2: wait-scene Main");
  EXPECT_EQ(steps.Value()[1].frame, 120);
  EXPECT_EQ(steps.Value()[1].Describe(), "line 5: tap Canvas/Layout/OpenAR");
  // 2.5 has an exact binary form, so plain equality holds.
  EXPECT_EQ(steps.Value()[2].time, 2.5);
}

TEST(ParseRunScript, EveryWrongLineIsReportedWithItsNumber) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Fields that exclude each other share one message for too few and too many: 'drag' is refused
  // alike with "from" but no "to", and with "from", "to" and "fingers" together.
  const Case cases[] = {
      {"{\"do\": \"dance\"}", "line 1: unknown action 'dance'"},
      {"[1, 2]", "line 1: a step is a JSON object"},
      {"{\"do\": \"tap\"", "line 1: not a JSON object"},
      {"{\"scene\": \"Main\"}", "line 1: a step needs \"do\""},
      {"{\"do\": \"wait-scene\"}", "line 1: 'wait-scene' needs \"scene\""},
      {"{\"do\": \"tap\", \"at\": [1, 2], \"object\": \"A\"}",
       "line 1: 'tap' needs either \"at\" or \"object\""},
      {"{\"do\": \"tap\", \"at\": [1]}", "line 1: \"at\" is a screen point [x, y]"},
      {"{\"do\": \"hold\", \"object\": \"A\"}", "line 1: 'hold' needs \"seconds\""},
      {"{\"do\": \"hold\", \"seconds\": 1}", "line 1: 'hold' needs either \"at\" or \"object\""},
      {"{\"do\": \"wait\"}", "line 1: 'wait' needs either \"frames\" or \"seconds\""},
      {"{\"do\": \"wait\", \"frames\": -3}", "line 1: \"frames\" is a number of at least 0"},
      {"{\"do\": \"key\", \"key\": \"back\", \"frame\": 1.5}",
       "line 1: \"frame\" is a frame number"},
      {"{\"do\": \"check-log\", \"contains\": \"x\", \"colour\": 1}",
       "line 1: 'check-log' takes no \"colour\""},
      {"{\"do\": \"check-active\", \"object\": \"A\", \"active\": \"yes\"}",
       "line 1: \"active\" is true or false"},
      {"{\"do\": \"check-video-frame\", \"object\": \"P\", \"since\": \"a\"}",
       "line 1: 'check-video-frame' takes \"since\" with \"advanced\", or \"equals\""},
      {"{\"do\": \"check-video-frame\", \"object\": \"P\", \"equals\": 3, \"since\": \"a\", "
       "\"advanced\": [0, 1]}",
       "line 1: 'check-video-frame' takes \"since\" with \"advanced\", or \"equals\""},
      {"{\"do\": \"check-sound\", \"heard\": \"yes\"}", "line 1: \"heard\" is true or false"},
      {"{\"do\": \"drag\", \"from\": [1, 2], \"seconds\": 1}",
       "line 1: 'drag' needs either \"from\" with \"to\", or \"fingers\""},
      {"{\"do\": \"drag\", \"from\": [1, 2], \"to\": [3, 4], \"fingers\": [[[1, 2], [3, 4]]], "
       "\"seconds\": 1}",
       "line 1: 'drag' needs either \"from\" with \"to\", or \"fingers\""},
      {"{\"do\": \"drag\", \"fingers\": [[[1, 2]]], \"seconds\": 1}",
       "line 1: \"fingers\" is one to five strokes"},
      {"{\"do\": \"drag\", \"from\": [1, 2], \"to\": [3, 4]}", "line 1: 'drag' needs \"seconds\""},
      {"{\"do\": \"check-transform\", \"object\": \"A\"}",
       "line 1: 'check-transform' needs \"rotation\", \"position\" or \"width\""},
      {"{\"do\": \"check-transform\", \"object\": \"A\", \"rotation\": [0, 1]}",
       "line 1: \"rotation\" is a vector [x, y, z]"},
  };
  for (const Case& c : cases) {
    const auto steps = ParseRunScript(c.line);
    ASSERT_FALSE(steps) << c.line;
    // The expected text is searched for within the error, so the parser may add detail around it.
    EXPECT_NE(steps.Error().find(c.error), std::string::npos) << c.line << "\n" << steps.Error();
  }
}

TEST(ParseRunScript, ReportsAllBadLinesAtOnceAndRefusesAnEmptyScript) {
  const auto steps =
      ParseRunScript("{\"do\": \"nap\"}\n{\"do\": \"key\", \"key\": \"back\"}\n{\"do\": \"x\"}\n");
  ASSERT_FALSE(steps);
  // Compared whole, which fixes the order of the messages and the single newline between them,
  // with none at the end.
  EXPECT_EQ(steps.Error(), "line 1: unknown action 'nap'\nline 3: unknown action 'x'");
  // Comments and blank lines alone are an error without a line number, not an empty list of steps.
  EXPECT_EQ(ParseRunScript("// nothing\n\n").Error(), "the script has no steps");
}

}  // namespace
}  // namespace app
