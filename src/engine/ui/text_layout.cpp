/*
 * Turns measured characters into lines, then into boxes and glyph positions inside an area. The
 * constructor picks a size, has MeasureText give advances and vertical measures at that size,
 * breaks the text with BreakLines, drops lines when truncating, and walks the remaining lines from
 * the top down, y growing upwards. BestFitSize repeats the measuring and breaking for each size it
 * tries. The static preferred sizes share these steps but start from style.fontSize, so best fit
 * has no effect on them.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Tells how far best fit moved the text from its own size, for runs sized in points: a text of 14
// laid out at 21 gives 1.5, so a run of 20 points is measured at 30. A font size of zero or less
// gives 1 and avoids the division.
float FitScale(const TextStyle& style, float size) {
  return style.fontSize > 0.f ? size / style.fontSize : 1.f;
}

MeasuredText MeasureAt(std::u32string_view text, std::span<const TextRun> runs,
                       const TextStyle& style, float size, const platform::FontService* fonts) {
  return MeasureText(text, runs, size, FitScale(style, size), fonts);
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
    // Descenders count as negative, below the baseline, hence the minimum.
    line.descender = std::min(line.descender, c.descender);
  };
  for (std::size_t i = line.begin; i < line.end; ++i) take(i);
  if (line.begin == line.end) {
    if (line.end < text.size())
      take(line.end);
    else if (line.begin > 0)
      take(line.begin - 1);
  }
  std::size_t last = line.end;
  while (last > line.begin && text[last - 1] == U' ') --last;
  for (std::size_t i = line.begin; i < last; ++i) line.width += measured.characters[i].advance;
  line.height = lineHeight * lineSpacing;
}

// With a fixed advance of 7 and a width of 25, "ab cd" breaks before "cd", since 21 + 14 passes
// 25.001; the space stays on the first line but is left out of its width of 14. A width of zero or
// less turns wrapping off.
std::vector<Line> BreakLines(std::u32string_view text, const MeasuredText& measured,
                             const TextStyle& style, float width) {
  const bool wrap = style.wordWrap && width > 0.f;
  const float limit = width + kTolerance;
  auto advance = [&](std::size_t i) { return measured.characters[i].advance; };

  std::vector<Line> lines;
  if (text.empty()) return lines;
  auto push = [&](std::size_t begin, std::size_t end) {
    Line line{begin, end};
    MeasureLine(text, measured, style.lineSpacing, line);
    lines.push_back(line);
  };
  std::size_t paragraph = 0;
  // The bound includes text.size() so that a final line break still yields an empty line after it:
  // "a\n" gives [0, 1) and [2, 2).
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find(U'\n', paragraph), text.size());
    std::size_t lineStart = paragraph;
    std::size_t i = paragraph;
    float used = 0.f;
    while (i < stop) {
      if (text[i] == U' ') {
        used += advance(i++);
        continue;
      }
      std::size_t wordEnd = i;
      float wordWidth = 0.f;
      while (wordEnd < stop && text[wordEnd] != U' ') wordWidth += advance(wordEnd++);
      if (!wrap || used + wordWidth <= limit) {
        used += wordWidth;
        i = wordEnd;
      } else if (i > lineStart) {
        // i stays on the word, which is tried again on an empty line and either fits there or is
        // split.
        push(lineStart, i);
        lineStart = i;
        used = 0.f;
      } else {
        // A word longer than a whole line: as much as fits, at least one character.
        float taken = advance(i++);
        while (i < wordEnd && taken + advance(i) <= limit) taken += advance(i++);
        push(lineStart, i);
        lineStart = i;
      }
    }
    push(lineStart, stop);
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
                  const Rect& area, const platform::FontService* fonts) {
  // The halving relies on a text that fits at one size also fitting at smaller ones. With bounds
  // 10 and 40 it tries 25 first, then 33 if that fits. Fractional bounds are rounded inwards, and
  // a maximum below the minimum leaves the minimum as the one size tried.
  int low = static_cast<int>(std::ceil(std::max(1.f, style.minFontSize)));
  int high = std::max(low, static_cast<int>(std::floor(style.maxFontSize)));
  const int smallest = low;
  int best = smallest;
  while (low <= high) {
    const int size = low + (high - low) / 2;
    const MeasuredText measured = MeasureAt(text, runs, style, static_cast<float>(size), fonts);
    if (Fits(BreakLines(text, measured, style, area.width), area)) {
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
  fontSize_ = style.bestFit ? BestFitSize(text, runs, style, area, fonts) : style.fontSize;
  const MeasuredText measured = MeasureAt(text, runs, style, fontSize_, fonts);
  std::vector<Line> lines = BreakLines(text, measured, style, area.width);
  // Whole lines are kept from the top, and before the block's height is taken below, so that the
  // vertical alignment places what is left. At 16.8 per line an area 40 high keeps two, since 50.4
  // would pass it.
  if (style.verticalOverflow == VerticalOverflow::Truncate) {
    float height = 0.f;
    std::size_t kept = 0;
    while (kept < lines.size() && height + lines[kept].height <= area.height + kTolerance)
      height += lines[kept++].height;
    lines.resize(kept);
  }
  lineCount_ = static_cast<int>(lines.size());

  std::vector<Vector2> pens(text.size());
  std::vector<bool> placed(text.size(), false);
  // A fraction of 0 puts the block at the top of the area, and 1 puts it at the bottom.
  float lineTop =
      area.yMax() - (area.height - TotalHeight(lines)) * VerticalFraction(style.alignment);
  for (const Line& line : lines) {
    const float bottom = lineTop - line.height;
    // The face's extent sits in the middle of the line's room.
    const float baseline =
        lineTop - (line.height - (line.ascender - line.descender)) * 0.5f - line.ascender;
    float x = area.x + (area.width - line.width) * HorizontalFraction(style.alignment);
    for (std::size_t i = line.begin; i < line.end; ++i) {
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
    // Glyphs of truncated characters have no pen position and are dropped.
    if (!placed[character]) continue;
    glyphs_.push_back({glyph.face,
                       glyph.glyph,
                       glyph.size,
                       glyph.character,
                       {pens[character].x + glyph.offset.x, pens[character].y + glyph.offset.y}});
  }
}

// Zero-width boxes are skipped, so line breaks and truncated characters are never found.
int TextLayout::FindCharacter(Vector2 point) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].width > 0.f && boxes_[i].Contains(point)) return static_cast<int>(i);
  return -1;
}

float TextLayout::PreferredWidth(std::u32string_view text, const TextStyle& style,
                                 std::span<const TextRun> runs,
                                 const platform::FontService* fonts) {
  TextStyle unwrapped = style;
  unwrapped.wordWrap = false;
  float widest = 0.f;
  for (const Line& line :
       BreakLines(text, MeasureAt(text, runs, style, style.fontSize, fonts), unwrapped, 0.f))
    widest = std::max(widest, line.width);
  return widest;
}

float TextLayout::PreferredHeight(std::u32string_view text, const TextStyle& style, float width,
                                  std::span<const TextRun> runs,
                                  const platform::FontService* fonts) {
  return TotalHeight(
      BreakLines(text, MeasureAt(text, runs, style, style.fontSize, fonts), style, width));
}

}  // namespace engine
