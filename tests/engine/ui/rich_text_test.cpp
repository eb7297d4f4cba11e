/*
 * Checks rich text from markup to screen: parsing into displayed characters, links and style runs,
 * reading colour values, and finding the link under a point. The parser and colour tests are
 * tables of input and expected output that need no engine. The link tests use a fixture that lays
 * a label out on a canvas, where the character positions can be worked out by hand, and then probe
 * points inside and beside the link after changing width or alignment.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_color.h"
#include "engine/ui/utf8.h"
#include "platform/capture_log_sink.h"

namespace {

using namespace engine;

// Each expected link lists its id, its displayed text, the index of its first character and its
// length. Both numbers count displayed characters, so tags before or inside the link do not shift
// them.
struct MarkupCase {
  const char* name;
  const char* markup;
  const char* displayed;
  std::vector<RichTextLink> links;
};

std::ostream& operator<<(std::ostream& out, const MarkupCase& c) { return out << c.name; }

class RichTextMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkup, StripsTagsAndFindsLinks) {
  const ParsedRichText parsed = ParseRichText(GetParam().markup);
  // The parser yields characters rather than bytes, so they are encoded again to compare with the
  // UTF-8 literal.
  EXPECT_EQ(EncodeUtf8(parsed.characters), GetParam().displayed);
  EXPECT_EQ(parsed.links, GetParam().links);
}

// In quoted_link the three characters of "Go " put the link at index 3. In characters_not_bytes
// the first letter takes two bytes but counts as one character, so the link starts at 1 with
// length 1. A break tag becomes one newline, and "<4>" stays in the text because it is no known
// tag.
INSTANTIATE_TEST_SUITE_P(
    Ui, RichTextMarkup,
    ::testing::Values(
        MarkupCase{"plain", "just text", "just text", {}},
        MarkupCase{"quoted_link",
                   R"(Go <link="menu://projects-panel">here</link> now)",
                   "Go here now",
                   {{"menu://projects-panel", "here", 3, 4}}},
        MarkupCase{"unquoted_and_single_quoted_ids",
                   "<link=a>x</link><link='b c'>yz</link>",
                   "xyz",
                   {{"a", "x", 0, 1}, {"b c", "yz", 1, 2}}},
        MarkupCase{"styling_tags_are_removed",
                   "<b>bold</b> <color=orange>warm</color><br>next",
                   "bold warm\nnext",
                   {}},
        MarkupCase{"styling_inside_a_link_counts_only_characters",
                   R"(<link="https://x.org"><u>site</u></link>)",
                   "site",
                   {{"https://x.org", "site", 0, 4}}},
        MarkupCase{"unclosed_link_ends_with_the_text",
                   "see <link=id>more",
                   "see more",
                   {{"id", "more", 4, 4}}},
        MarkupCase{"a_new_link_closes_the_open_one",
                   "<link=a>one<link=b>two</link>",
                   "onetwo",
                   {{"a", "one", 0, 3}, {"b", "two", 3, 3}}},
        MarkupCase{"characters_not_bytes",
                   "\xC3\xA4<link=u>\xC3\xBC</link>",
                   "\xC3\xA4\xC3\xBC",
                   {{"u", "\xC3\xBC", 1, 1}}},
        MarkupCase{"a_lone_angle_bracket_is_text", "1 < 2 and 3 <4> x", "1 < 2 and 3 <4> x", {}},
        MarkupCase{"an_unterminated_tag_is_text", "a <b", "a <b", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A run as the tests write it: first character, length, colour, bold, size.
struct RunCase {
  const char* name;
  const char* markup;
  std::vector<TextRun> runs;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) { return out << c.name; }

// Lets a case name just the parts of the style that differ from plain text. In a size, true marks
// a fraction of the text's own size and false an absolute size.
TextRun Run(int first, int length, std::optional<Color> color = std::nullopt, bool bold = false,
            RunSize size = {}) {
  return {first, length, color, bold, size};
}

class RichTextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextRuns, StyleTagsMakeRuns) {
  const ParsedRichText parsed = ParseRichText(GetParam().markup);
  // A differing count ends the test here, since the loop indexes both lists by the parsed one's
  // size.
  ASSERT_EQ(parsed.runs.size(), GetParam().runs.size());
  for (std::size_t i = 0; i < parsed.runs.size(); ++i) {
    const TextRun& got = parsed.runs[i];
    const TextRun& want = GetParam().runs[i];
    EXPECT_EQ(got.firstCharacterIndex, want.firstCharacterIndex) << i;
    EXPECT_EQ(got.length, want.length) << i;
    EXPECT_TRUE(got.SameStyle(want)) << i;
  }
}

// In bold_and_size the size tag cuts the bold stretch in two: 'a' is bold, 'b' is bold at 30, and
// 'c' is plain at 50%, kept as 0.5. In runs_count_characters_and_line_breaks the bold run holds a
// letter, the newline and 'x', so its length is 3. Tags with unreadable values do not cut a run,
// and neither do links.
INSTANTIATE_TEST_SUITE_P(
    Ui, RichTextRuns,
    ::testing::Values(
        RunCase{"plain_is_one_run", "plain", {Run(0, 5)}}, RunCase{"empty_text_has_no_run", "", {}},
        RunCase{"colour_run",
                "ab<color=red>cd</color>e",
                {Run(0, 2), Run(2, 2, Color::red()), Run(4, 1)}},
        RunCase{"hex_colours",
                "<color=#00FF0080>a</color><color=#F00>b",
                {Run(0, 1, Color(0, 1, 0, 128 / 255.f)), Run(1, 1, Color::red())}},
        RunCase{"nested_colours_restore_the_outer_one",
                "<color=red>a<color=blue>b</color>c</color>",
                {Run(0, 1, Color::red()), Run(1, 1, Color::blue()), Run(2, 1, Color::red())}},
        RunCase{"bold_and_size",
                "<b>a<size=30>b</size></b><size=50%>c",
                {Run(0, 1, {}, true), Run(1, 1, {}, true, {30, false}),
                 Run(2, 1, {}, false, {0.5f, true})}},
        RunCase{"unreadable_values_change_nothing",
                "<color=nope>a<size=big>b</size></color>",
                {Run(0, 2)}},
        RunCase{"runs_count_characters_and_line_breaks",
                "\xC3\xA4<b>\xC3\xBC<br>x</b>",
                {Run(0, 1), Run(1, 3, {}, true)}},
        RunCase{"links_do_not_cut_runs", "a<link=x>b</link>c", {Run(0, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty optional means the value can not be read as a colour.
struct ColorCase {
  const char* value;
  std::optional<Color> color;
};

class RichTextColors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(RichTextColors, ReadsHexAndNames) {
  EXPECT_EQ(ParseRichTextColor(GetParam().value), GetParam().color);
}

// Three and four digits are short forms with one digit per channel, so "#0000" has alpha 0 as
// well; five digits are refused. The alpha 80 is hexadecimal, 128 of 255. Names match regardless
// of case, as "Orange" shows.
INSTANTIATE_TEST_SUITE_P(
    Ui, RichTextColors,
    ::testing::Values(ColorCase{"#FFFFFF", Color::white()},
                      ColorCase{"#ff000080", Color(1, 0, 0, 128 / 255.f)},
                      ColorCase{"#0F0", Color::green()}, ColorCase{"#0000", Color(0, 0, 0, 0)},
                      ColorCase{"Orange", Color(Color32(255, 165, 0))},
                      ColorCase{"yellow", Color::yellow()}, ColorCase{"#12345", std::nullopt},
                      ColorCase{"#GG0000", std::nullopt}, ColorCase{"chartreuse", std::nullopt},
                      ColorCase{"", std::nullopt}));

// A rich text on a screen canvas, 400 x 100 with its lower-left corner at (100, 100), font size
// 20: characters 10 wide, lines 24 tall, the first line from y 200 down to 176.
class RichTextLinks : public ::testing::Test {
 protected:
  RichTextLinks() {
    canvasObject.AddComponent<Canvas>();
    textObject.transform().SetParent(&canvasObject.transform(), false);
    RectTransform& rect = RectTransform::Of(textObject);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    // With anchors and pivot at the lower left, the anchored position below is the rectangle's
    // corner in canvas coordinates.
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({400, 100});
    rect.SetAnchoredPosition({100, 100});
    text = textObject.AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText(R"(Go <link="menu://projects-panel">here</link> now)");
  }

  // No font service is passed in, so texts are measured with the fixed character advance and the
  // positions do not depend on a typeface.
  Engine engine;
  GameObject& canvasObject = engine.CreateGameObject("canvas");
  GameObject& textObject = engine.CreateGameObject("label");
  RichText* text = nullptr;
};

// "Go " takes x from 100 to 130, so the link covers 130 to 170. The probes at 125 and 171 fall in
// the spaces on either side, and y 170 is under the line's lower edge at 176.
TEST_F(RichTextLinks, FindsTheLinkUnderAPoint) {
  EXPECT_EQ(text->FindIntersectingLink({135, 190}), 0);   // on the 'h'
  EXPECT_EQ(text->FindIntersectingLink({169, 177}), 0);   // on the 'e'
  EXPECT_EQ(text->FindIntersectingLink({125, 190}), -1);  // the space before
  EXPECT_EQ(text->FindIntersectingLink({171, 190}), -1);  // the space after
  EXPECT_EQ(text->FindIntersectingLink({135, 170}), -1);  // below the line
  EXPECT_EQ(text->GetLinkInfo(0).id, "menu://projects-panel");
}

// "Go here" would need 70 of the 60 units, so the link moves to the second line, where it covers x
// from 100 to 140 and y from 152 to 176.
TEST_F(RichTextLinks, WrappedLinesMoveTheLink) {
  RectTransform::Of(textObject).SetSizeDelta({60, 100});  // six characters a line

  EXPECT_EQ(text->Layout().lineCount(), 3);  // "Go ", "here ", "now"
  EXPECT_EQ(text->FindIntersectingLink({135, 190}), -1);
  EXPECT_EQ(text->FindIntersectingLink({105, 165}), 0);
}

TEST_F(RichTextLinks, AlignmentMovesTheLines) {
  text->SetAlignment(
      TextAnchor::MiddleCenter);  // 11 characters: x from 245 to 355, y from 162 to 138

  // Three characters after 245 the link begins at 275, so x 280 is on its first letter.
  EXPECT_EQ(text->FindIntersectingLink({280, 150}), 0);
  EXPECT_EQ(text->FindIntersectingLink({135, 190}), -1);
}

TEST_F(RichTextLinks, ALinkOutOfRangeIsLoggedAndEmpty) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  // The sink has to be in place before the lookup, which reports the bad index while it runs. The
  // text has one link, so 0 is the sole valid index.
  platform::ScopedLogSink scoped(sink);

  EXPECT_EQ(text->GetLinkInfo(3), RichTextLink{});
  EXPECT_TRUE(
      sink->Contains(platform::LogLevel::Error, "Rich text 'label' has no link 3 (it has 1)"));
}

// Eleven characters of 10 make 110. The preferred height depends on the current width: at 60 the
// text wraps to three lines, 3 * 24 = 72.
TEST_F(RichTextLinks, PreferredSizeFollowsTheCharacters) {
  EXPECT_EQ(text->preferredSize(RectAxis::Horizontal), 110.f);
  EXPECT_EQ(text->preferredSize(RectAxis::Vertical), 24.f);
  RectTransform::Of(textObject).SetSizeDelta({60, 100});
  EXPECT_EQ(text->preferredSize(RectAxis::Vertical), 72.f);
}

}  // namespace
