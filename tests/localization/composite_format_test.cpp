/*
 * Runs FormatComposite over a table of format strings with four fixed arguments and compares each
 * result with the filled text, or with nullopt where the whole string is refused. A separate test
 * drives the size limits, for the pad width of one item as well as for the complete result. A
 * refusal gives no partial text, so "text {0} }" yields nothing although its placeholder is sound.
 */
#include "localization/composite_format.h"

#include <gtest/gtest.h>

namespace {

// The lengths 1, 2, 0 and 4 differ, so a wrong index or pad width shows in the result. The last
// valid index is 3.
const std::array<std::string, 4> kArguments{"a", "bb", "", "dddd"};

struct FormatCase {
  const char* format;
  // nullopt means refused and differs from an empty result: the format "" is valid and gives "".
  std::optional<std::string> expected;
};

class CompositeFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CompositeFormatTest, FillsOrRefuses) {
  EXPECT_EQ(FormatComposite(GetParam().format, kArguments), GetParam().expected)
      << GetParam().format;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeFormatTest,
    testing::Values(FormatCase{"plain text", "plain text"}, FormatCase{"", ""},
                    FormatCase{"{0} of {1}", "a of bb"}, FormatCase{"{3}{2}{1}{0}", "ddddbba"},
                    FormatCase{"{1}{1}", "bbbb"}, FormatCase{"{0} ", "a "},
                    // Literal braces are doubled; "{{0}}" is the text "{0}", not a placeholder.
                    FormatCase{"{{0}}", "{0}"}, FormatCase{"{{{0}}}", "{a}"},
                    FormatCase{"}}{{", "}{"},
                    // Alignment pads text arguments; a format part is ignored for them.
                    FormatCase{"[{1,4}]", "[  bb]"}, FormatCase{"[{1,-4}]", "[bb  ]"},
                    FormatCase{"[{3,2}]", "[dddd]"}, FormatCase{"{0:N2}", "a"},
                    FormatCase{"{0 , -3 :x}|", "a  |"},
                    // Not a format string: the caller keeps what it showed.
                    FormatCase{"{4}", std::nullopt}, FormatCase{"{10}", std::nullopt},
                    FormatCase{"{", std::nullopt}, FormatCase{"}", std::nullopt},
                    FormatCase{"{0", std::nullopt}, FormatCase{"{}", std::nullopt},
                    FormatCase{"{x}", std::nullopt}, FormatCase{"{-1}", std::nullopt},
                    FormatCase{"{ 0}", std::nullopt}, FormatCase{"{0,}", std::nullopt},
                    FormatCase{"{0:{}", std::nullopt},
                    FormatCase{"{99999999999999999999}", std::nullopt},
                    FormatCase{"text {0} }", std::nullopt},
                    // No screen is that wide.
                    FormatCase{"{0,1001}", std::nullopt}, FormatCase{"{0,-999999}", std::nullopt}));

// A 25 KB language text of "{0,999999}" items once formatted to 2.5 GB.
TEST(CompositeFormatLimitTest, ResultsStayWithinWhatAScreenShows) {
  // Each item is 8 characters, so the format is only 20000 long, but its result would be 2500 *
  // 1000 = 2500000.
  std::string wide;
  for (int i = 0; i < 2500; ++i) wide += "{0,1000}";
  EXPECT_EQ(FormatComposite(wide, kArguments), std::nullopt);
  EXPECT_EQ(FormatComposite(std::string(65537, 'x'), kArguments), std::nullopt);
  // 65 items of 1000 give 65000, which is still allowed, while 65537 above is not.
  EXPECT_EQ(FormatComposite(wide.substr(0, 65 * 8), kArguments)->size(), 65000u);
  const auto widest = FormatComposite("{0,-1000}|", kArguments);
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->size(), 1001u);
}

}  // namespace
