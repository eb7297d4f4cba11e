// Right-to-left and mixed-direction texts through the text layout's fixed model (every character
// half an em wide), and the line-break opportunities it wraps at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/rich_text_markup.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_line_breaks.h"

namespace {

using namespace engine;

constexpr float kSize = 10.f;  // 5 units a character
constexpr float kAdvance = kSize * TextLayout::kCharacterAdvance;

std::u32string Reversed(std::u32string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

// Each line's characters as they show from left to right, top line first.
std::vector<std::u32string> VisualLines(const TextLayout& layout, std::u32string_view text) {
  std::map<float, std::vector<std::pair<float, char32_t>>, std::greater<>> rows;
  for (int i = 0; i < layout.characterCount(); ++i) {
    const Rect& box = layout.characterBox(i);
    if (box.width > 0.f) rows[box.y].push_back({box.x, text[static_cast<std::size_t>(i)]});
  }
  std::vector<std::u32string> lines;
  for (auto& [y, characters] : rows) {
    std::sort(characters.begin(), characters.end());
    std::u32string line;
    for (const auto& [x, c] : characters) line += c;
    lines.push_back(line);
  }
  return lines;
}

TextStyle Style(TextAnchor alignment = TextAnchor::UpperLeft) {
  TextStyle style;
  style.fontSize = kSize;
  style.alignment = alignment;
  return style;
}

// The leftmost and rightmost edges of the boxes of text[begin, end).
std::pair<float, float> Extent(const TextLayout& layout, int begin, int end) {
  float left = INFINITY, right = -INFINITY;
  for (int i = begin; i < end; ++i) {
    left = std::min(left, layout.characterBox(i).x);
    right = std::max(right, layout.characterBox(i).xMax());
  }
  return {left, right};
}

struct OrderCase {
  const char* name;
  std::u32string text;
  std::u32string shown;
};

class VisualOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(VisualOrder, ShowsTheCharactersInReadingOrder) {
  const TextLayout layout(GetParam().text, Style(), Rect{0.f, 0.f, 1000.f, 100.f});
  EXPECT_EQ(VisualLines(layout, GetParam().text), std::vector<std::u32string>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VisualOrder,
    testing::Values(OrderCase{"PureHebrew", U"שלום עולם", Reversed(U"שלום עולם")},
                    OrderCase{"PureArabic", U"اختر لغتك", Reversed(U"اختر لغتك")},
                    // Numbers keep their digits left to right inside right-to-left text.
                    OrderCase{"NumberInArabic", U"لدي 25 كتابا",
                              Reversed(U"كتابا") + U" 25 " + Reversed(U"لدي")},
                    OrderCase{"LatinWordInArabic", U"مرحبا Orvanta اليوم",
                              Reversed(U"اليوم") + U" Orvanta " + Reversed(U"مرحبا")},
                    OrderCase{"HebrewWordInEnglish", U"Hello שלום world",
                              U"Hello " + Reversed(U"שלום") + U" world"},
                    OrderCase{"EnglishStaysAsWritten", U"Version 1.2", U"Version 1.2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignmentCase {
  const char* name;
  TextAnchor alignment;
  bool directional;
  float left;  // of the text's boxes in a 100-wide area; the text is 40 wide
};

class RightToLeftAlignment : public testing::TestWithParam<AlignmentCase> {};

TEST_P(RightToLeftAlignment, PlacesTheLineOnTheExpectedSide) {
  const std::u32string text = U"שלום טוב";  // 8 characters
  TextStyle style = Style(GetParam().alignment);
  style.directionalAlignment = GetParam().directional;
  const TextLayout layout(text, style, Rect{0.f, 0.f, 100.f, 50.f});
  const auto [left, right] = Extent(layout, 0, 8);
  EXPECT_FLOAT_EQ(left, GetParam().left);
  EXPECT_FLOAT_EQ(right - left, 8 * kAdvance);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, RightToLeftAlignment,
    testing::Values(AlignmentCase{"LeftMeansTheStartSide", TextAnchor::UpperLeft, true, 60.f},
                    AlignmentCase{"RightMeansTheEndSide", TextAnchor::MiddleRight, true, 0.f},
                    AlignmentCase{"CentreStaysCentred", TextAnchor::MiddleCenter, true, 30.f},
                    AlignmentCase{"FixedLeftStaysLeft", TextAnchor::UpperLeft, false, 0.f},
                    AlignmentCase{"FixedRightStaysRight", TextAnchor::LowerRight, false, 60.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Each paragraph takes its own direction: an English line stays left, the Hebrew one goes right.
TEST(BidiLayout, EachParagraphIsAlignedByItsOwnDirection) {
  const std::u32string text = U"Hi\nשלום";
  const TextLayout layout(text, Style(), Rect{0.f, 0.f, 100.f, 50.f});
  EXPECT_FLOAT_EQ(Extent(layout, 0, 2).first, 0.f);
  EXPECT_FLOAT_EQ(Extent(layout, 3, 7).second, 100.f);
}

// Wrapped right-to-left text: the first words fill the top line from the right, the trailing
// space hangs off the line's left end and does not push the words out of the area.
TEST(BidiLayout, ALineBreakInsideRightToLeftTextKeepsTheReadingOrder) {
  const std::u32string text = U"שלום עולם טוב";  // words of 4, 4 and 3 characters
  const TextLayout layout(text, Style(), Rect{0.f, 0.f, 50.f, 100.f});
  ASSERT_EQ(layout.lineCount(), 2);
  EXPECT_EQ(VisualLines(layout, text),
            (std::vector<std::u32string>{U" " + Reversed(U"שלום עולם"), Reversed(U"טוב")}));
  EXPECT_FLOAT_EQ(Extent(layout, 0, 9).second, 50.f);
  EXPECT_FLOAT_EQ(Extent(layout, 10, 13).second, 50.f);
  EXPECT_LT(layout.characterBox(9).x, Extent(layout, 0, 9).first);
}

// Mark-up still styles the characters it encloses once they are reordered.
TEST(BidiLayout, RichTextRunsFollowTheirCharacters) {
  const ParsedRichText parsed = ParseRichText("<b>שלום</b> עולם");
  ASSERT_EQ(parsed.runs.size(), 2u);
  EXPECT_TRUE(parsed.runs[0].bold);
  const TextLayout layout(parsed.characters, parsed.runs, Style(), Rect{0.f, 0.f, 100.f, 50.f},
                          nullptr);
  // The bold first word reads first: on the right.
  EXPECT_GT(Extent(layout, 0, 4).first, Extent(layout, 5, 9).second);
}

struct BreakCase {
  const char* name;
  std::u32string text;
  std::vector<bool> opportunities;
};

class LineBreaks : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, FollowTheUnicodeRules) {
  EXPECT_EQ(LineBreakOpportunities(GetParam().text), GetParam().opportunities);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    testing::Values(
        BreakCase{"AfterSpaces", U"ab cd", {false, false, true, false, true}},
        BreakCase{"AfterAHyphen", U"a-b", {false, true, true}},
        BreakCase{"NeverInsideANumber", U"1,000", {false, false, false, false, true}},
        BreakCase{"NotBeforeClosingPunctuation", U"(a) b", {false, false, false, true, true}},
        BreakCase{"AfterALineBreak", U"a\nb", {false, true, true}},
        BreakCase{"BetweenArabicWords", U"لا نعم", {false, false, true, false, false, true}},
        BreakCase{"Empty", U"", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hyphenated word wraps after its hyphen rather than being cut where the width runs out.
TEST(BidiLayout, WrapsAtABreakOpportunityInsideAWord) {
  const std::u32string text = U"well-known";
  const TextLayout layout(text, Style(), Rect{0.f, 0.f, 30.f, 100.f});
  EXPECT_EQ(VisualLines(layout, text), (std::vector<std::u32string>{U"well-", U"known"}));
}

}  // namespace
