#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/text_run.h"

namespace platform {
class FontFace;
class FontService;
}  // namespace platform

namespace engine {

class BidiText;

// How much room one character takes, and the vertical measures of its face at its size.
struct MeasuredCharacter {
  float advance = 0.f;
  float ascender = 0.f;
  float descender = 0.f;
  float lineHeight = 0.f;
};

// A shaped glyph, placed relative to the pen position of the character it belongs to.
struct MeasuredGlyph {
  const platform::FontFace* face = nullptr;
  std::uint32_t glyph = 0;
  float size = 0.f;
  int character = 0;
  Vector2 offset;
};

struct MeasuredText {
  std::vector<MeasuredCharacter> characters;  // one per displayed character
  std::vector<MeasuredGlyph> glyphs;          // empty without fonts
};

// The size runs are drawn at when the text's own size is `textSize` and best fit scaled the
// text by `fitScale` (sizes in points scale with it, fractions follow the text).
float RunPointSize(const RunSize& size, float textSize, float fitScale);

// Measures the characters with the shaped advances (kerning included) of the faces the runs ask
// for, or without fonts after the fixed model of TextLayout. A character not covered by any run
// takes the text's own style. Line breaks take no room. Characters are shaped in runs of one
// style and one direction (after `bidi`, made from the same text), so right-to-left letters join
// as their script writes them; a glyph's offset is from the left edge of its character's box.
MeasuredText MeasureText(std::u32string_view text, std::span<const TextRun> runs, float textSize,
                         float fitScale, const BidiText& bidi, const platform::FontService* fonts);

}  // namespace engine
