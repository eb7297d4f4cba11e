#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Advance(const TextStyle& style) { return style.fontSize * TextLayout::kCharacterAdvance; }
float LineHeight(const TextStyle& style) {
  return style.fontSize * TextLayout::kLineHeight * style.lineSpacing;
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::BreakLines(std::u32string_view text, const TextStyle& style,
                                                     float width) {
  std::size_t columns = std::numeric_limits<std::size_t>::max();
  if (style.wordWrap && width > 0.f && Advance(style) > 0.f)
    columns = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(width / Advance(style) + 1e-4f)));

  std::vector<Line> lines;
  if (text.empty()) return lines;
  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find(U'\n', paragraph), text.size());
    std::size_t lineStart = paragraph;
    std::size_t i = paragraph;
    while (i < stop) {
      if (text[i] == U' ') {
        ++i;
        continue;
      }
      std::size_t wordEnd = i;
      while (wordEnd < stop && text[wordEnd] != U' ') ++wordEnd;
      const std::size_t used = i - lineStart;
      if (used + (wordEnd - i) <= columns) {
        i = wordEnd;
      } else if (used > 0) {
        lines.push_back({lineStart, i});
        lineStart = i;
      } else {
        i += columns;
        lines.push_back({lineStart, i});
        lineStart = i;
      }
    }
    lines.push_back({lineStart, stop});
    paragraph = stop + 1;
  }
  return lines;
}

TextLayout::TextLayout(std::u32string_view text, const TextStyle& style, const Rect& area)
    : boxes_(text.size()) {
  const std::vector<Line> lines = BreakLines(text, style, area.width);
  lineCount_ = static_cast<int>(lines.size());
  const float advance = Advance(style);
  const float lineHeight = LineHeight(style);
  const float block = lineHeight * static_cast<float>(lines.size());
  const float top = area.yMax() - (area.height - block) * VerticalFraction(style.alignment);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const float lineWidth = advance * static_cast<float>(line.end - line.begin);
    const float left = area.x + (area.width - lineWidth) * HorizontalFraction(style.alignment);
    const float bottom = top - lineHeight * static_cast<float>(k + 1);
    for (std::size_t i = line.begin; i < line.end; ++i)
      boxes_[i] = Rect{left + advance * static_cast<float>(i - line.begin), bottom, advance, lineHeight};
  }
}

int TextLayout::FindCharacter(Vector2 point) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].width > 0.f && boxes_[i].Contains(point)) return static_cast<int>(i);
  return -1;
}

float TextLayout::PreferredWidth(std::u32string_view text, const TextStyle& style) {
  std::size_t widest = 0;
  std::size_t paragraph = 0;
  while (paragraph <= text.size()) {
    const std::size_t stop = std::min(text.find(U'\n', paragraph), text.size());
    widest = std::max(widest, stop - paragraph);
    paragraph = stop + 1;
  }
  return Advance(style) * static_cast<float>(widest);
}

float TextLayout::PreferredHeight(std::u32string_view text, const TextStyle& style, float width) {
  return LineHeight(style) * static_cast<float>(BreakLines(text, style, width).size());
}

}  // namespace engine
