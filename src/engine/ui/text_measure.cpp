/*
 * Measures each character's advance and vertical extent, and with a font service also collects the
 * shaped glyphs. Runs are first spread into one style and size per character. The text is then cut
 * into segments of one weight, size and embedding level, which are shaped one by one, their glyph
 * clusters mapped back to character indices. Without a service, fixed proportions of the size
 * stand in and no glyphs result.
 */
#include "engine/ui/text_measure.h"

#include "engine/ui/text_bidi.h"
#include "engine/ui/text_layout.h"
#include "platform/text/font_service.h"

namespace engine {
namespace {

// The style of every character, from the runs.
std::vector<TextRun> CharacterStyles(std::size_t count, std::span<const TextRun> runs) {
  // Characters outside the runs keep a default TextRun. Where runs overlap the later one wins, and
  // indices outside the text are ignored.
  std::vector<TextRun> styles(count);
  for (const TextRun& run : runs)
    for (int i = run.firstCharacterIndex; i < run.firstCharacterIndex + run.length; ++i)
      if (i >= 0 && static_cast<std::size_t>(i) < count) styles[static_cast<std::size_t>(i)] = run;
  return styles;
}

void MeasureFixed(std::u32string_view text, const std::vector<float>& sizes,
                  MeasuredText& measured) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float lineHeight = sizes[i] * TextLayout::kLineHeight;
    // At size 10 a character is 5 wide and 12 tall, all of it above the baseline. A line break has
    // no width but keeps its height, which gives empty lines theirs.
    measured.characters[i] = {text[i] == U'\n' ? 0.f : sizes[i] * TextLayout::kCharacterAdvance,
                              lineHeight, 0.f, lineHeight};
  }
}

// Control characters (a carriage return before a line break, a tab) have no glyph of their own:
// a tab is shaped as a space, the others as a zero-width space, one for one so that the
// clusters still index the characters.
std::u32string Shapeable(std::u32string_view segment) {
  std::u32string shapeable(segment);
  for (char32_t& c : shapeable) {
    if (c == U'\t')
      c = U' ';
    else if (c < U' ' || c == U'\x7F')
      c = U'\u200B';
  }
  return shapeable;
}

// Shapes text[begin, end), which holds no line break, one style and one direction.
void ShapeSegment(std::u32string_view text, std::size_t begin, std::size_t end,
                  const platform::FontFace& face, float size, platform::TextDirection direction,
                  MeasuredText& measured) {
  const platform::FontMetrics metrics = face.Metrics(size);
  // Advances start at zero because glyphs add to them below; a character that no glyph names as
  // its cluster keeps zero width.
  for (std::size_t i = begin; i < end; ++i)
    measured.characters[i] = {0.f, metrics.ascender, metrics.descender, metrics.lineHeight};
  std::size_t lastCharacter = begin;
  float intoCluster = 0.f;  // advance of the earlier glyphs of the same cluster
  for (const platform::ShapedGlyph& shaped :
       face.Shape(Shapeable(text.substr(begin, end - begin)), size, direction)) {
    // Clusters count from the segment's start: cluster 2 in a segment beginning at 5 is character
    // 7.
    const std::size_t character = begin + shaped.cluster;
    if (character != lastCharacter) intoCluster = 0.f;
    lastCharacter = character;
    // The glyph keeps a pointer to the face, which must therefore outlive the measured text and
    // layouts made from it.
    measured.glyphs.push_back({&face,
                               shaped.glyph,
                               size,
                               static_cast<int>(character),
                               {intoCluster + shaped.xOffset, shaped.yOffset}});
    measured.characters[character].advance += shaped.xAdvance;
    intoCluster += shaped.xAdvance;
  }
}

}  // namespace

float RunPointSize(const RunSize& size, float textSize, float fitScale) {
  return size.fractionOfText ? size.value * textSize : size.value * fitScale;
}

MeasuredText MeasureText(std::u32string_view text, std::span<const TextRun> runs, float textSize,
                         float fitScale, const BidiText& bidi, const platform::FontService* fonts) {
  MeasuredText measured;
  measured.characters.resize(text.size());
  const std::vector<TextRun> styles = CharacterStyles(text.size(), runs);
  std::vector<float> sizes(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    sizes[i] = RunPointSize(styles[i].size, textSize, fitScale);
  if (!fonts) {
    MeasureFixed(text, sizes, measured);
    return measured;
  }
  std::size_t begin = 0;
  while (begin < text.size()) {
    if (text[begin] == U'\n') {
      // Line breaks are measured in the regular face, bold or not, but at their own run's size.
      const platform::FontMetrics metrics =
          fonts->face(platform::FontWeight::Regular).Metrics(sizes[begin]);
      measured.characters[begin] = {0.f, metrics.ascender, metrics.descender, metrics.lineHeight};
      ++begin;
      continue;
    }
    std::size_t end = begin + 1;
    // Levels are compared rather than directions, since levels 0 and 2 both run left to right yet
    // may be reordered apart.
    while (end < text.size() && text[end] != U'\n' && styles[end].bold == styles[begin].bold &&
           sizes[end] == sizes[begin] && bidi.level(end) == bidi.level(begin))
      ++end;
    const auto weight =
        styles[begin].bold ? platform::FontWeight::Bold : platform::FontWeight::Regular;
    const auto direction = bidi.rightToLeft(begin) ? platform::TextDirection::RightToLeft
                                                   : platform::TextDirection::LeftToRight;
    ShapeSegment(text, begin, end, fonts->face(weight), sizes[begin], direction, measured);
    begin = end;
  }
  return measured;
}

}  // namespace engine
