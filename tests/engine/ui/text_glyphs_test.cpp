// Texts drawn as glyph quads with the real FreeType and HarfBuzz backend.
#include "engine/ui/text_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_3d.h"
#include "platform/capture_log_sink.h"
#include "platform/text/font_service.h"
#include "support/interface_fonts.h"

namespace {

using namespace engine;

// The smallest box holding every atlas texel with coverage under the quads, in the quads' space.
std::optional<Rect> InkBounds(const Texture2D& atlas, std::span<const GlyphQuad> quads) {
  // The box starts inside out, so the first inked texel sets all four sides. If no texel has ink,
  // left stays greater than right, and that is how the empty case is told apart at the end.
  float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
  for (const GlyphQuad& quad : quads) {
    // The uv rectangle is a fraction of the atlas, so multiplying by its size gives texels.
    // Rounding matters because a product such as 36.9999 would be cut to 36 by a plain cast,
    // shifting the scan by one texel.
    const int x0 = static_cast<int>(std::lround(quad.uv.x * static_cast<float>(atlas.width())));
    const int y0 = static_cast<int>(std::lround(quad.uv.y * static_cast<float>(atlas.height())));
    const int columns =
        static_cast<int>(std::lround(quad.uv.width * static_cast<float>(atlas.width())));
    const int rows =
        static_cast<int>(std::lround(quad.uv.height * static_cast<float>(atlas.height())));
    // The size of one texel in the quad's units. It is not always 1: on a canvas scaled by 2 a
    // texel covers about half a unit.
    const float texelWidth = quad.rect.width / static_cast<float>(columns);
    const float texelHeight = quad.rect.height / static_cast<float>(rows);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        // Coverage is read from alpha, and even the faintest edge counts as ink. Rows go upwards
        // both in the atlas and in the quad, so the same row index serves both.
        if (atlas.GetPixel(x0 + column, y0 + row).a <= 0.f) continue;
        left = std::min(left, quad.rect.x + static_cast<float>(column) * texelWidth);
        // The far sides use the texel's outer edge, hence the + 1: a single inked texel in column
        // 3, one unit wide, spans from x + 3 to x + 4.
        right = std::max(right, quad.rect.x + static_cast<float>(column + 1) * texelWidth);
        bottom = std::min(bottom, quad.rect.y + static_cast<float>(row) * texelHeight);
        top = std::max(top, quad.rect.y + static_cast<float>(row + 1) * texelHeight);
      }
  }
  if (left > right) return std::nullopt;
  return Rect::MinMaxRect(left, bottom, right, top);
}

// Measures a whole built text. The atlas pointer is dereferenced, so the glyphs must come with an
// atlas.
std::optional<Rect> InkBounds(const TextGlyphs& glyphs) {
  return InkBounds(*glyphs.atlas, glyphs.quads);
}

// The tolerance widens the outer box on its four sides, so rounding in the float sums does not
// fail a box that touches the edge.
bool Inside(const Rect& inner, const Rect& outer, float tolerance = 0.01f) {
  return inner.xMin() >= outer.xMin() - tolerance && inner.xMax() <= outer.xMax() + tolerance &&
         inner.yMin() >= outer.yMin() - tolerance && inner.yMax() <= outer.yMax() + tolerance;
}

// Sets just the fonts and leaves the other services at their defaults. The engine takes the result
// when it is constructed, so the fonts are there before a text is made.
platform::Services WithFonts() {
  platform::Services services;
  services.fonts = testing_support::InterfaceFonts();
  return services;
}

// Texts on a screen canvas whose units are screen pixels; each text's rectangle is kArea.
class TextGlyphsTest : public ::testing::Test {
 protected:
  static constexpr Rect kArea{100, 100, 300, 150};

  // Makes a new object under the canvas on each call, so one test can hold several texts. The
  // engine owns the object; the reference is good until the object is destroyed. The area's corner
  // is used as the anchored position, which works because anchors and pivot are all at the lower
  // left.
  template <class T = Text>
  T& AddText(const std::string& text, float fontSize = 24.f, Rect area = kArea) {
    GameObject& object = engine.CreateGameObject("label");
    object.transform().SetParent(&canvasObject.transform(), false);
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(area.size());
    rect.SetAnchoredPosition({area.x, area.y});
    T& made = *object.AddComponent<T>();
    made.SetFontSize(fontSize);
    made.SetText(text);
    return made;
  }
  TextGlyphs Build(const TextGraphic& text) { return builder.Build(text); }
  // The ink in the canvas's space (the quads are in the rectangle's own space).
  std::optional<Rect> Ink(const TextGraphic& text) {
    std::optional<Rect> ink = InkBounds(Build(text));
    if (ink) {
      const Rect local = text.rectTransform().rect();
      // The shift uses kArea's corner, not that of the text's own area. The other areas in these
      // tests also start at (100, 100), and a new one must too, or the ink comes out displaced.
      // With a lower-left pivot local.x is 0, so the shift is 100.
      ink->x += kArea.x - local.x;
      ink->y += kArea.y - local.y;
    }
    return ink;
  }

  // The declaration order counts: the canvas object and the builder below are both obtained from
  // the engine while the fixture is being initialized.
  Engine engine{WithFonts()};
  // The lambda runs on the spot, so the reference is bound to an object that already has its
  // Canvas before a test adds a text under it.
  GameObject& canvasObject = [this]() -> GameObject& {
    GameObject& object = engine.CreateGameObject("canvas");
    object.AddComponent<Canvas>();
    return object;
  }();
  // The engine's own builder, so its atlas and layout count carry over from one Build to the next
  // within a test. The cache tests rely on that.
  TextGlyphBuilder& builder = engine.system<TextGlyphBuilder>();
};

struct AlignmentCase {
  TextAnchor alignment;
  const char* name;
};

std::ostream& operator<<(std::ostream& out, const AlignmentCase& c) { return out << c.name; }

class TextAlignment : public TextGlyphsTest, public ::testing::WithParamInterface<AlignmentCase> {};

// The ink stays inside the rectangle and hugs the side the alignment names: within a few
// pixels of it (the face's own margins), where the other alignments are a hundred away.
TEST_P(TextAlignment, InkLiesInsideTheRectangleOnTheAlignedSide) {
  Text& text = AddText("Wolf AVATAR Ty\nquick jumps");
  text.SetAlignment(GetParam().alignment);
  const std::optional<Rect> ink = Ink(text);
  // The optional is dereferenced from here on, so a text without ink has to end the test.
  ASSERT_TRUE(ink);
  EXPECT_TRUE(Inside(*ink, kArea)) << *ink;

  constexpr float kMargin = 8.f;
  const float horizontal = HorizontalFraction(GetParam().alignment);
  // The free width is shared out by the fraction, 0 for left and 1 for right. With ink 200 wide
  // and a centred text, x is 100 + (300 - 200) * 0.5 = 150.
  const float expectedX = kArea.x + (kArea.width - ink->width) * horizontal;
  EXPECT_NEAR(ink->x, expectedX, kMargin) << *ink;
  const float vertical = VerticalFraction(GetParam().alignment);
  // Here y goes up while the fraction goes down from the top, so the sum starts at the upper edge,
  // 250. For ink 50 high in the middle it gives 250 - 50 - 100 * 0.5 = 150; at fraction 1 it gives
  // the lower edge, 100.
  const float expectedY = kArea.yMax() - ink->height - (kArea.height - ink->height) * vertical;
  EXPECT_NEAR(ink->y, expectedY, kMargin) << *ink;
}

INSTANTIATE_TEST_SUITE_P(Ui, TextAlignment,
                         ::testing::Values(AlignmentCase{TextAnchor::UpperLeft, "upper_left"},
                                           AlignmentCase{TextAnchor::UpperCenter, "upper_center"},
                                           AlignmentCase{TextAnchor::UpperRight, "upper_right"},
                                           AlignmentCase{TextAnchor::MiddleLeft, "middle_left"},
                                           AlignmentCase{TextAnchor::MiddleCenter, "middle_center"},
                                           AlignmentCase{TextAnchor::MiddleRight, "middle_right"},
                                           AlignmentCase{TextAnchor::LowerLeft, "lower_left"},
                                           AlignmentCase{TextAnchor::LowerCenter, "lower_center"},
                                           AlignmentCase{TextAnchor::LowerRight, "lower_right"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line count is a lower bound because the exact number depends on the widths of the real face.
struct WrapCase {
  const char* name;
  const char* text;
  bool wordWrap;
  int minimumLines;
  bool fitsTheWidth;
  bool wordsStayWhole;
};

std::ostream& operator<<(std::ostream& out, const WrapCase& c) { return out << c.name; }

class TextWrapping : public TextGlyphsTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapping, BreaksAtTheWidth) {
  constexpr Rect kNarrow{100, 100, 150, 300};
  Text& text = AddText(GetParam().text, 24.f, kNarrow);
  text.SetWordWrap(GetParam().wordWrap);
  const TextLayout layout = text.Layout();
  EXPECT_GE(layout.lineCount(), GetParam().minimumLines);
  const std::optional<Rect> ink = Ink(text);
  ASSERT_TRUE(ink);
  // Comparing the two booleans also makes the unwrapped case prove that it runs past the right
  // edge, rather than just skipping the check.
  EXPECT_EQ(ink->xMax() <= kNarrow.xMax() + 0.01f, GetParam().fitsTheWidth) << *ink;
  EXPECT_GE(ink->x, kNarrow.x);

  // A word that fits a line is never cut: its characters share one line.
  if (!GetParam().wordsStayWhole) return;
  const std::u32string& characters = text.displayedCharacters();
  for (std::size_t i = 1; i < characters.size(); ++i) {
    // A line may break at a space, so pairs that touch one are left out. In "the quick" the pairs
    // 'e'-space and space-'q' are skipped, and the letters within each word are compared.
    if (characters[i] == U' ' || characters[i - 1] == U' ') continue;
    EXPECT_EQ(layout.characterBox(static_cast<int>(i)).y,
              layout.characterBox(static_cast<int>(i - 1)).y)
        << i;
  }
}

// The long single word has no space to break at, so it is cut inside to keep to the width, and its
// characters may lie on different lines.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextWrapping,
    ::testing::Values(WrapCase{"words", "the quick brown fox leaps over the lazy dog", true, 3,
                               true, true},
                      WrapCase{"a_word_longer_than_a_line", "Supercalifragilisticexpialidocious",
                               true, 2, true, false},
                      WrapCase{"without_wrapping", "the quick brown fox leaps over the lazy dog",
                               false, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected sizes are a range where the result depends on the face, and a single value where a
// limit decides it.
struct BestFitCase {
  const char* name;
  const char* text;
  float minSize;
  float maxSize;
  float expectedMin;  // the size chosen lies in [expectedMin, expectedMax]
  float expectedMax;
  bool inkInside;
};

std::ostream& operator<<(std::ostream& out, const BestFitCase& c) { return out << c.name; }

class TextBestFit : public TextGlyphsTest, public ::testing::WithParamInterface<BestFitCase> {};

TEST_P(TextBestFit, ShrinksUntilTheTextFits) {
  constexpr Rect kSmall{100, 100, 200, 60};
  // The size of 40 passed here does not decide the result once best fit is on: the short text ends
  // at its maximum of 30.
  Text& text = AddText(GetParam().text, 40.f, kSmall);
  text.SetBestFit(true);
  text.SetMinFontSize(GetParam().minSize);
  text.SetMaxFontSize(GetParam().maxSize);
  const TextLayout layout = text.Layout();
  EXPECT_GE(layout.fontSize(), GetParam().expectedMin);
  EXPECT_LE(layout.fontSize(), GetParam().expectedMax);
  const std::optional<Rect> ink = Ink(text);
  ASSERT_TRUE(ink);
  EXPECT_EQ(Inside(*ink, kSmall), GetParam().inkInside) << *ink;

  // The chosen size is the largest that fits: one point more does not.
  if (layout.fontSize() < GetParam().maxSize && GetParam().inkInside) {
    TextStyle larger = text.style();
    // Best fit must be off in the copy, or the measurement could shrink the text again instead of
    // using the size set on the next line. If 14 were chosen, the text at 15 would have to be
    // taller than 60.
    larger.bestFit = false;
    larger.fontSize = layout.fontSize() + 1.f;
    EXPECT_GT(TextLayout::PreferredHeight(text.displayedCharacters(), larger, kSmall.width,
                                          text.runs(), testing_support::InterfaceFonts()),
              kSmall.height);
  }
}

// The last text does not fit even at 18, so the size stops there and the ink is allowed to leave
// the rectangle.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextBestFit,
    ::testing::Values(
        BestFitCase{"a_long_text_shrinks", "a long text that cannot fit at forty points", 6, 40, 6,
                    20, true},
        BestFitCase{"a_short_text_takes_the_largest_size", "Hi", 6, 30, 30, 30, true},
        BestFitCase{
            "never_below_the_smallest_size",
            "far too many words to fit in this small rectangle at any readable size at all, "
            "even at the smallest one allowed",
            18, 40, 18, 18, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextGlyphsTest, LineSpacingSpreadsTheLines) {
  Text& text = AddText("Hello\nworld");
  const TextGlyphs single = Build(text);
  text.SetLineSpacing(2.f);
  const TextGlyphs doubled = Build(text);
  // Quad 5 is the 'w' that starts the second line; H and w stand on their baselines.
  ASSERT_EQ(single.quads.size(), 10u);
  // The newline makes no quad, which leaves five letters for each line. The counts are asserted
  // because index 5 is read below.
  ASSERT_EQ(doubled.quads.size(), 10u);
  // The first line is higher and y goes up, so the difference is positive: about 27.9 for one line
  // and 55.9 at double spacing.
  const float pitch = single.quads[0].rect.y - single.quads[5].rect.y;
  const float spread = doubled.quads[0].rect.y - doubled.quads[5].rect.y;
  EXPECT_NEAR(pitch, 24.f * 1.164f, 0.5f);  // the face's line height
  EXPECT_NEAR(spread, 2.f * pitch, 0.5f);
}

struct OverflowCase {
  const char* name;
  VerticalOverflow overflow;
  bool inkInside;
};

std::ostream& operator<<(std::ostream& out, const OverflowCase& c) { return out << c.name; }

class TextVerticalOverflow : public TextGlyphsTest,
                             public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(TextVerticalOverflow, LinesBelowTheRectangleAreDrawnOrLeftOut) {
  // At 24 the lines are about 27.9 apart, so two take 55.9 of the 60 units and a third would reach
  // past the lower edge.
  constexpr Rect kShort{100, 100, 150, 60};
  Text& text = AddText("one two three four five six seven eight", 24.f, kShort);
  text.SetVerticalOverflow(GetParam().overflow);
  const std::optional<Rect> ink = Ink(text);
  ASSERT_TRUE(ink);
  EXPECT_EQ(Inside(*ink, kShort), GetParam().inkInside) << *ink;
  const TextLayout layout = text.Layout();
  // A truncated text reports just the lines that are drawn, 2 of the 4 that the width makes.
  EXPECT_EQ(layout.lineCount(), GetParam().inkInside ? 2 : 4);
  // What is left out can not be hit either.
  EXPECT_EQ(layout.characterBox(layout.characterCount() - 1).width > 0.f, !GetParam().inkInside);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, TextVerticalOverflow,
    ::testing::Values(OverflowCase{"overflow", VerticalOverflow::Overflow, false},
                      OverflowCase{"truncate", VerticalOverflow::Truncate, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Language files may end their lines with "\r\n" or hold tabs: no missing-glyph boxes for them.
TEST_F(TextGlyphsTest, ControlCharactersDrawNothing) {
  // The three letters are the sole characters with a shape; the carriage return, newline, tab and
  // delete character must add no quads.
  Text& text = AddText("a\r\nb\tc\x7F");
  EXPECT_EQ(Build(text).quads.size(), 3u);
  const TextLayout layout = text.Layout();
  // Glyph 0 is the face's missing-glyph box, so no laid-out glyph may use it.
  for (const LaidOutGlyph& glyph : layout.glyphs()) EXPECT_NE(glyph.glyph, 0u) << glyph.character;
}

TEST_F(TextGlyphsTest, AColourTagColoursOnlyItsRun) {
  RichText& text = AddText<RichText>("ab <color=#FF0000>cd</color> ef");
  // The text's own colour applies outside the tag and returns after the closing tag.
  text.color = Color::blue();
  const TextGlyphs glyphs = Build(text);
  // The space is blank and makes no quad: a b c d e f.
  ASSERT_EQ(glyphs.quads.size(), 6u);
  // Quads store 8-bit colours, so the expected ones are converted first and can then be compared
  // exactly.
  const Color32 blue(Color::blue());
  const Color32 red(Color::red());
  const std::vector<Color32> expected{blue, blue, red, red, blue, blue};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(glyphs.quads[i].color, expected[i]) << i;
}

TEST_F(TextGlyphsTest, FadingATextFadesItsColouredRunsToo) {
  RichText& text = AddText<RichText>("<color=red>warm</color> text");
  text.color = Color(1, 1, 1, 0.5f);
  // The text's alpha multiplies into the tag's colour as well: 0.5 * 255 = 127.5, rounded to 128.
  // The loop covers both the tagged and the untagged letters.
  for (const GlyphQuad& quad : Build(text).quads) EXPECT_EQ(quad.color.a, 128);
}

TEST_F(TextGlyphsTest, BoldUsesTheBoldFace) {
  RichText& text = AddText<RichText>("wide <b>wide</b>");
  const TextLayout layout = text.Layout();
  const platform::FontService& fonts = *testing_support::InterfaceFonts();
  for (const LaidOutGlyph& glyph : layout.glyphs()) {
    // "wide " is five characters long, space included, so the bold word starts at index 5.
    const bool bold = glyph.character >= 5;
    // Faces are compared by address, which relies on the engine and the test getting the same font
    // service from InterfaceFonts.
    EXPECT_EQ(glyph.face,
              &fonts.face(bold ? platform::FontWeight::Bold : platform::FontWeight::Regular))
        << glyph.character;
  }
  // The bold face is the wider one.
  const float regular = layout.characterBox(3).xMax() - layout.characterBox(0).x;
  // Characters 5 to 8 spell the same word as 0 to 3, so a difference in width comes from the face
  // alone.
  const float bold = layout.characterBox(8).xMax() - layout.characterBox(5).x;
  EXPECT_GT(bold, regular * 1.05f);
}

TEST_F(TextGlyphsTest, ASizeTagDrawsItsRunLarger) {
  // The three letters are drawn at 24, 48 and 12: a bare number replaces the text's size, a
  // percentage scales it. The same letter is used so that the quad heights can be compared as
  // ratios.
  RichText& text = AddText<RichText>("H<size=48>H</size><size=50%>H</size>");
  const TextGlyphs glyphs = Build(text);
  ASSERT_EQ(glyphs.quads.size(), 3u);
  EXPECT_NEAR(glyphs.quads[1].rect.height / glyphs.quads[0].rect.height, 2.f, 0.1f);
  EXPECT_NEAR(glyphs.quads[2].rect.height / glyphs.quads[0].rect.height, 0.5f, 0.1f);
}

// Where the drawn glyphs of a link are, a tap finds the link; beside them it does not.
TEST_F(TextGlyphsTest, ALinksHitBoxLiesOverItsDrawnGlyphs) {
  RichText& text = AddText<RichText>(
      R"(Read <link="menu://projects-panel">the other projects</link> here, WAVY)");
  text.SetAlignment(TextAnchor::MiddleCenter);
  // The pivot is at the lower left, so the new width leaves the corner in place and the shift to
  // canvas space still starts from kArea.
  RectTransform::Of(text.gameObject()).SetSizeDelta({180, 150});  // the link wraps over two lines
  const RichTextLink link = text.GetLinkInfo(0);
  const TextLayout layout = text.Layout();
  const TextGlyphs glyphs = Build(text);
  const Rect local = text.rectTransform().rect();
  // Quads and character boxes are in the rectangle's own space, while the link lookup takes a
  // canvas point, so the points need this shift.
  const Vector2 toCanvas{kArea.x - local.x, kArea.y - local.y};

  int linkGlyphs = 0;
  // The loop follows the laid-out glyphs and not the quads, because a glyph knows its character. A
  // space has a glyph but no quad, so it is skipped.
  for (std::size_t i = 0; i < layout.glyphs().size(); ++i) {
    const int character = layout.glyphs()[i].character;
    if (text.displayedCharacters()[static_cast<std::size_t>(character)] == U' ') continue;
    const bool inLink =
        character >= link.firstCharacterIndex && character < link.firstCharacterIndex + link.length;
    // A quad belongs to the character whose box holds its centre. The far edges are excluded, so a
    // centre on the border of two boxes is matched to one of them.
    const auto quad =
        std::find_if(glyphs.quads.begin(), glyphs.quads.end(), [&](const GlyphQuad& q) {
          const Rect& box = layout.characterBox(character);
          return q.rect.center().x >= box.x && q.rect.center().x < box.xMax() &&
                 q.rect.center().y >= box.y && q.rect.center().y < box.yMax();
        });
    // The iterator is dereferenced next, so a character with no quad must end the test here.
    ASSERT_NE(quad, glyphs.quads.end()) << "no glyph drawn in the box of character " << character;
    // Measuring a single quad gives the middle of what is visible, where a reader would tap,
    // instead of the middle of the layout box.
    const std::optional<Rect> ink = InkBounds(*glyphs.atlas, std::span(&*quad, 1));
    ASSERT_TRUE(ink);
    const Vector2 middle{ink->center().x + toCanvas.x, ink->center().y + toCanvas.y};
    EXPECT_EQ(text.FindIntersectingLink(middle), inLink ? 0 : -1) << "character " << character;
    linkGlyphs += inLink ? 1 : 0;
  }
  // 3 + 5 + 8 letters. The count guards against a loop that passes without having met the link's
  // characters.
  EXPECT_EQ(linkGlyphs, 16);  // "the other projects" without its spaces
  EXPECT_GE(layout.lineCount(), 2);
}

TEST_F(TextGlyphsTest, ChangingTheTextChangesTheGlyphs) {
  Text& text = AddText("Hello");
  const TextGlyphs english = Build(text);
  text.SetText("Hallo");
  const TextGlyphs german = Build(text);
  // Equal counts make the quads comparable by index. A letter drawn before is found again in the
  // atlas, so its uv rectangle stays the same from one text to the next.
  ASSERT_EQ(english.quads.size(), german.quads.size());
  EXPECT_NE(english.quads[1].uv, german.quads[1].uv);  // 'e' became 'a'
  EXPECT_EQ(english.quads[0].uv, german.quads[0].uv);  // 'H' stays
}

// The change is applied between two builds, and the flag tells whether the second one must lay the
// text out anew.
struct CacheCase {
  const char* name;
  std::function<void(Text&)> change;
  bool laysOutAgain;
};

std::ostream& operator<<(std::ostream& out, const CacheCase& c) { return out << c.name; }

class TextGlyphCache : public TextGlyphsTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(TextGlyphCache, LaysOutAgainOnlyWhenTheLayoutChanged) {
  Text& text = AddText("cached words");
  Build(text);
  // Read after the first build, which has to lay the text out whatever the case, so that only
  // later layouts are counted.
  const int before = builder.layoutCount();
  GetParam().change(text);
  const TextGlyphs after = Build(text);
  EXPECT_EQ(builder.layoutCount() - before, GetParam().laysOutAgain ? 1 : 0);
  // One more build without a change must reuse the layout, including one that was just redone.
  Build(text);
  EXPECT_EQ(builder.layoutCount() - before, GetParam().laysOutAgain ? 1 : 0);
  // The colour is checked in every case: a changed colour has to reach the quads even though the
  // cached layout is kept.
  EXPECT_EQ(after.quads.front().color, Color32(text.colorAsDrawn()));
}

// Setting the same string again is no change. The rectangle belongs to another component, so the
// builder has to notice its new size without a call on the text.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextGlyphCache,
    ::testing::Values(CacheCase{"nothing", [](Text&) {}, false},
                      CacheCase{"the_same_text", [](Text& t) { t.SetText("cached words"); }, false},
                      CacheCase{"the_colour", [](Text& t) { t.color = Color::red(); }, false},
                      CacheCase{"the_text", [](Text& t) { t.SetText("other words"); }, true},
                      CacheCase{"the_size", [](Text& t) { t.SetFontSize(30); }, true},
                      CacheCase{"the_rectangle",
                                [](Text& t) {
                                  RectTransform::Of(t.gameObject()).SetSizeDelta({200, 100});
                                },
                                true},
                      CacheCase{"the_alignment",
                                [](Text& t) { t.SetAlignment(TextAnchor::LowerRight); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextGlyphsTest, AScaledCanvasRasterizesForTheScreenPixels) {
  Text& text = AddText("Sharp");
  const TextGlyphs unscaled = Build(text);
  // A text of 24 units now covers 48 screen pixels, so its glyphs are rasterized at that size,
  // while the quads keep their size in canvas units.
  canvasObject.GetComponent<Canvas>()->SetScaleFactor(2.f);
  const TextGlyphs scaled = Build(text);
  ASSERT_EQ(unscaled.quads.size(), scaled.quads.size());
  const Texture2D& atlas = *scaled.atlas;
  // Same place in the rectangle's units, twice the atlas pixels.
  EXPECT_NEAR(scaled.quads[0].rect.height, unscaled.quads[0].rect.height, 1.f);
  // The uv heights are fractions of the atlas, so the ratio of 2 holds as long as both builds see
  // an atlas of the same height.
  EXPECT_NEAR(scaled.quads[0].uv.height / unscaled.quads[0].uv.height, 2.f, 0.15f);
  // Counted in texels the letter is over 30 tall, more than the full 24 of the unscaled font size.
  EXPECT_GT(scaled.quads[0].uv.height * static_cast<float>(atlas.height()), 30.f);
}

TEST_F(TextGlyphsTest, ATextMeshIsDrawnInWorldUnitsAroundItsOrigin) {
  // The mesh has no canvas above it, so its quads are already in units around its own origin and
  // the ink needs no shift.
  TextMesh3D& mesh = *engine.CreateGameObject("sign").AddComponent<TextMesh3D>();
  mesh.SetText("<color=yellow>Portal</color>");
  mesh.fontSize = 36;
  const TextGlyphs glyphs = builder.Build(mesh);
  ASSERT_EQ(glyphs.quads.size(), 6u);
  const std::optional<Rect> ink = InkBounds(glyphs);
  ASSERT_TRUE(ink);
  // Middle-centre: the line is centred on the origin; 36 points are 3.6 units.
  EXPECT_NEAR(ink->center().x, 0.f, 0.2f);
  // The tolerance is wider in y because the line is centred, not its ink: "Portal" has nothing
  // below the baseline, so its ink sits off the middle of the line.
  EXPECT_NEAR(ink->center().y, 0.f, 1.f);
  EXPECT_GT(ink->height, 2.5f);
  EXPECT_LT(ink->height, 4.2f);
  EXPECT_EQ(glyphs.quads[0].color, Color32(Color::yellow()));
}

TEST_F(TextGlyphsTest, GlyphsAddedToTheAtlasAskForAnUpload) {
  Text& text = AddText("abc");
  Build(text);
  // The count is taken once the first three letters are in the atlas, so what follows measures new
  // glyphs alone.
  const unsigned uploaded = builder.atlas().texture()->updateCount();
  Build(AddText("abc"));
  EXPECT_EQ(builder.atlas().texture()->updateCount(), uploaded);  // nothing new
  // Three new letters in one build raise the count by one, not by three.
  Build(AddText("xyz"));
  EXPECT_EQ(builder.atlas().texture()->updateCount(), uploaded + 1);
}

TEST_F(TextGlyphsTest, DestroyedTextsAreForgotten) {
  Text& text = AddText("gone soon");
  Build(text);
  engine.DestroyImmediate(&text.gameObject());
  // A frame runs between the destruction and the next text, giving the builder the chance to drop
  // what it kept for the old one.
  engine.Tick(1.0 / 60);
  Text& next = AddText("gone soon");
  const int before = builder.layoutCount();
  Build(next);
  // The new text has the same content and rectangle, and might even be placed at the old one's
  // address. The extra layout shows that no leftover entry answered for it.
  EXPECT_EQ(builder.layoutCount(), before + 1);
}

TEST(TextGlyphsWithoutFonts, DrawNothingAndSaySoOnce) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scoped(sink);
  // Constructed without services, unlike the fixture's engine, so there is no font service to draw
  // with.
  Engine engine;
  Text& text = *engine.CreateGameObject("label").AddComponent<Text>();
  text.SetText("unseen");
  TextGlyphBuilder& builder = engine.system<TextGlyphBuilder>();
  EXPECT_TRUE(builder.Build(text).quads.empty());
  EXPECT_TRUE(builder.Build(text).quads.empty());
  // The whole list of errors is compared, so a second message from the second Build would fail the
  // test.
  EXPECT_EQ(sink->Messages(platform::LogLevel::Error),
            std::vector<std::string>{"Texts are not drawn: the engine has no font service"});
  // Sizes and hit tests keep the fixed model.
  EXPECT_EQ(text.preferredSize(RectAxis::Horizontal), 6 * 14.f * TextLayout::kCharacterAdvance);
}

}  // namespace
