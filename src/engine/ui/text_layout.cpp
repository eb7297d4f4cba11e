/*
 * Lays a text out in a rectangle by measuring its characters, breaking them into lines and placing
 * boxes and glyphs. The text is analysed once for direction and break points, which do not depend
 * on its size; measuring and line breaking follow, and best fit repeats them for each size it
 * tries. The lines are then placed from the top down, each in visual order, while boxes stay
 * stored by logical index. The preferred sizes share the measuring and breaking steps but stop
 * before placement.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/text_bidi.h"
#include "engine/ui/text_line_breaks.h"
#include "engine/ui/text_measure.h"

namespace engine {
namespace {

// Room for rounding when sums of advances are compared with a width.
constexpr float kTolerance = 1e-3f;

struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.f;   // trailing spaces left out
  float height = 0.f;  // line spacing included
  float ascender = 0.f;
  float descender = 0.f;
};

// What layout needs of a text besides its measures: its bidirectional levels and where its
// lines may break. Both depend on the characters only, not on the size.
struct Analysis {
  explicit Analysis(std::u32string_view text) : bidi(text), breaks(LineBreakOpportunities(text)) {}
  BidiText bidi;
  std::vector<bool> breaks;
};

// The factor for run sizes given in points: with a font size of 20 laid out at 30 it is 1.5, so a
// 10 point run becomes 15. A font size of zero or less gives 1 and avoids the division.
float FitScale(const TextStyle& style, float size) {
  return style.fontSize > 0.f ? size / style.fontSize : 1.f;
}

MeasuredText MeasureAt(std::u32string_view text, std::span<const TextRun> runs,
                       const TextStyle& style, float size, const Analysis& analysis,
                       const platform::FontService* fonts) {
  return MeasureText(text, runs, size, FitScale(style, size), analysis.bidi, fonts);
}

std::size_t WithoutTrailingSpaces(std::u32string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && text[end - 1] == U' ') --end;
  return end;
}

// The vertical measures of a line: its tallest character, or for an empty line the line break
// that ends it (or else the one before it).
void MeasureLine(std::u32string_view text, const MeasuredText& measured, float lineSpacing,
                 Line& line) {
  float lineHeight = 0.f;
  auto take = [&](std::size_t i) {
    const MeasuredCharacter& c = measured.characters[i];
    lineHeight = std::max(lineHeight, c.lineHeight);
    line.ascender = std::max(line.ascender, c.ascender);
    // Descenders are at or below zero, so the deepest one is the minimum; ascender minus descender
    // is then the full extent of the line's faces.
    line.descender = std::min(line.descender, c.descender);
  };
  for (std::size_t i = line.begin; i < line.end; ++i) take(i);
  if (line.begin == line.end) {
    if (line.end < text.size())
      take(line.end);
    else if (line.begin > 0)
      take(line.begin - 1);
  }
  const std::size_t last = WithoutTrailingSpaces(text, line.begin, line.end);
  for (std::size_t i = line.begin; i < last; ++i) line.width += measured.characters[i].advance;
  line.height = lineHeight * lineSpacing;
}

std::vector<Line> BreakLines(std::u32string_view text, const MeasuredText& measured,
                             const Analysis& analysis, const TextStyle& style, float width) {
  // A width of zero or less turns wrapping off; otherwise every character would end up on a line
  // of its own.
  const bool wrap = style.wordWrap && width > 0.f;
  const float limit = width + kTolerance;
  auto advance = [&](std::size_t i) { return measured.characters[i].advance; };
  auto widthOf = [&](std::size_t begin, std::size_t end) {
    float sum = 0.f;
    for (std::size_t i = begin; i < end; ++i) sum += advance(i);
    return sum;
  };

  std::vector<Line> lines;
  // The loop below would push one empty line for an empty text, so it returns first and the text
  // has no height.
  if (text.empty()) return lines;
  auto push = [&](std::size_t begin, std::size_t end) {
    Line line{begin, end};
    MeasureLine(text, measured, style.lineSpacing, line);
    lines.push_back(line);
  };
  std::size_t paragraph = 0;
  // The end itself counts as a paragraph start, so a text ending in a line break gets a last empty
  // line: "a\n" gives the lines [0, 1) and [2, 2).
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find(U'\n', paragraph), text.size());
    std::size_t lineStart = paragraph;
    std::size_t i = paragraph;
    float used = 0.f;  // trailing spaces included
    while (i < stop) {
      // The piece up to the next break opportunity, with the spaces that end it.
      std::size_t pieceEnd = i + 1;
      while (pieceEnd < stop && !analysis.breaks[pieceEnd - 1]) ++pieceEnd;
      const float visible = widthOf(i, WithoutTrailingSpaces(text, i, pieceEnd));
      // Spaces ending the piece are not tested against the limit but do count in `used` for the
      // next piece. With advances of 5 and a width of 25, "ab cd" stays on one line (15 + 10); at
      // 24 the line ends after the space, and "cd" is tried again on the next.
      if (!wrap || used + visible <= limit) {
        used += widthOf(i, pieceEnd);
        i = pieceEnd;
      } else if (i > lineStart) {
        push(lineStart, i);
        lineStart = i;
        used = 0.f;
      } else {
        // A word longer than a whole line: as much as fits, at least one character.
        float taken = advance(i++);
        while (i < pieceEnd && taken + advance(i) <= limit) taken += advance(i++);
        // What is left of the word goes through the loop as a new piece. Ten characters of advance
        // 5 in a width of 22 give two lines of four, and the last two start a line that following
        // words can join.
        push(lineStart, i);
        lineStart = i;
        used = 0.f;
      }
    }
    push(lineStart, stop);
    // Steps over the line break; after the last paragraph it passes the text's size and ends the
    // loop.
    paragraph = stop + 1;
  }
  return lines;
}

float TotalHeight(const std::vector<Line>& lines) {
  float height = 0.f;
  for (const Line& line : lines) height += line.height;
  return height;
}

bool Fits(const std::vector<Line>& lines, const Rect& area) {
  if (TotalHeight(lines) > area.height + kTolerance) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](const Line& l) { return l.width <= area.width + kTolerance; });
}

// The largest whole size within the bounds at which the text fits; the smallest when none does.
float BestFitSize(std::u32string_view text, std::span<const TextRun> runs, const TextStyle& style,
                  const Rect& area, const Analysis& analysis, const platform::FontService* fonts) {
  // The bounds are rounded inwards to whole sizes, never below 1, and a maximum under the minimum
  // is raised to it.
  int low = static_cast<int>(std::ceil(std::max(1.f, style.minFontSize)));
  int high = std::max(low, static_cast<int>(std::floor(style.maxFontSize)));
  const int smallest = low;
  int best = smallest;
  while (low <= high) {
    // A binary search, which takes it that a text fitting at one size also fits at smaller ones.
    // Between 10 and 40 it tries 25 first, then 33 if that fits or 17 if it does not.
    const int size = low + (high - low) / 2;
    const MeasuredText measured =
        MeasureAt(text, runs, style, static_cast<float>(size), analysis, fonts);
    if (Fits(BreakLines(text, measured, analysis, style, area.width), area)) {
      best = size;
      low = size + 1;
    } else {
      high = size - 1;
    }
  }
  return static_cast<float>(best);
}

}  // namespace

TextLayout::TextLayout(std::u32string_view text, std::span<const TextRun> runs,
                       const TextStyle& style, const Rect& area, const platform::FontService* fonts)
    : boxes_(text.size()) {
  const Analysis analysis(text);
  fontSize_ =
      style.bestFit ? BestFitSize(text, runs, style, area, analysis, fonts) : style.fontSize;
  const MeasuredText measured = MeasureAt(text, runs, style, fontSize_, analysis, fonts);
  std::vector<Line> lines = BreakLines(text, measured, analysis, style, area.width);
  // Whole lines are dropped from the first one that does not fit, before the block's height is
  // used for alignment. An area 50 high keeps two lines of 20; one lower than the first line keeps
  // none.
  if (style.verticalOverflow == VerticalOverflow::Truncate) {
    float height = 0.f;
    std::size_t kept = 0;
    while (kept < lines.size() && height + lines[kept].height <= area.height + kTolerance)
      height += lines[kept++].height;
    lines.resize(kept);
  }
  lineCount_ = static_cast<int>(lines.size());

  // Pens are stored by character because the glyphs arrive in the order they were shaped, not in
  // the order the characters are placed.
  std::vector<Vector2> pens(text.size());
  std::vector<bool> placed(text.size(), false);
  // Y grows upwards, so the block starts at yMax and moves down by its share of the spare height:
  // 60 of lines in 100 at a fraction of 0.5 start 20 below the top. Lines taller than the area
  // make the share negative and stick out above it.
  float lineTop =
      area.yMax() - (area.height - TotalHeight(lines)) * VerticalFraction(style.alignment);
  for (const Line& line : lines) {
    const float bottom = lineTop - line.height;
    // The face's extent sits in the middle of the line's room.
    const float baseline =
        lineTop - (line.height - (line.ascender - line.descender)) * 0.5f - line.ascender;
    // The empty line after a final line break begins at the text's size, where there is no
    // character to look up; it counts as left to right.
    const bool rightToLeft =
        line.begin < text.size() && analysis.bidi.paragraphRightToLeft(line.begin);
    float fraction = HorizontalFraction(style.alignment);
    // Swaps the two sides and leaves a centred line, at 0.5, where it is.
    if (rightToLeft && style.directionalAlignment) fraction = 1.f - fraction;
    float x = area.x + (area.width - line.width) * fraction;
    // Trailing spaces sit past the paragraph's end: on the left of a right-to-left line.
    if (rightToLeft)
      for (std::size_t i = WithoutTrailingSpaces(text, line.begin, line.end); i < line.end; ++i)
        x -= measured.characters[i].advance;
    for (const std::size_t i : analysis.bidi.VisualOrder(line.begin, line.end)) {
      const float advance = measured.characters[i].advance;
      boxes_[i] = Rect{x, bottom, advance, line.height};
      pens[i] = {x, baseline};
      placed[i] = true;
      x += advance;
    }
    lineTop = bottom;
  }
  for (const MeasuredGlyph& glyph : measured.glyphs) {
    const auto character = static_cast<std::size_t>(glyph.character);
    // Skips glyphs whose character was on a truncated line, since they have no pen position.
    if (!placed[character]) continue;
    glyphs_.push_back({glyph.face,
                       glyph.glyph,
                       glyph.size,
                       glyph.character,
                       {pens[character].x + glyph.offset.x, pens[character].y + glyph.offset.y}});
  }
}

// Characters without width, such as line breaks and truncated ones, cannot be hit. Where boxes
// share a point, the lowest logical index wins.
int TextLayout::FindCharacter(Vector2 point) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].width > 0.f && boxes_[i].Contains(point)) return static_cast<int>(i);
  return -1;
}

// Measures at the style's fontSize even when best fit is on, as PreferredHeight does, because
// there is no area to fit yet.
float TextLayout::PreferredWidth(std::u32string_view text, const TextStyle& style,
                                 std::span<const TextRun> runs,
                                 const platform::FontService* fonts) {
  TextStyle unwrapped = style;
  unwrapped.wordWrap = false;
  float widest = 0.f;
  const Analysis analysis(text);
  for (const Line& line :
       BreakLines(text, MeasureAt(text, runs, style, style.fontSize, analysis, fonts), analysis,
                  unwrapped, 0.f))
    widest = std::max(widest, line.width);
  return widest;
}

float TextLayout::PreferredHeight(std::u32string_view text, const TextStyle& style, float width,
                                  std::span<const TextRun> runs,
                                  const platform::FontService* fonts) {
  const Analysis analysis(text);
  return TotalHeight(BreakLines(text, MeasureAt(text, runs, style, style.fontSize, analysis, fonts),
                                analysis, style, width));
}

}  // namespace engine
