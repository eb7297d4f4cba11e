#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Vertical measures of a face at a pixel size, in pixels. The descender is negative (below the
// baseline); the line height is the distance from one baseline to the next.
struct FontMetrics {
  float ascender = 0.f;
  float descender = 0.f;
  float lineHeight = 0.f;
};

// One glyph as shaping placed it, in pixels. `cluster` is the index (in code points) of the first
// character of the run that the glyph draws; the advance includes kerning with the next glyph.
struct ShapedGlyph {
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  float xAdvance = 0.f;
  float xOffset = 0.f;
  float yOffset = 0.f;
};

// The coverage of one glyph: rows from the top, one byte a pixel. `left` and `top` place the
// bitmap's upper-left corner relative to the pen on the baseline (y grows upwards). Blank glyphs
// (a space) have an empty bitmap.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> alpha;
};

// The direction a run is written in. A right-to-left run is shaped in that direction (Arabic
// letters take their joining forms, mirrored characters their mirror images).
enum class TextDirection { LeftToRight, RightToLeft };

// A loaded font face. Shaping and rasterizing are deterministic for a face file and a size.
class FontFace {
 public:
  virtual ~FontFace() = default;

  virtual FontMetrics Metrics(float pixelSize) const = 0;
  // Shapes a run of one style and one direction, given in logical order, into glyphs in visual
  // order (left to right), so that a right-to-left run's first character comes last.
  virtual std::vector<ShapedGlyph> Shape(std::u32string_view run, float pixelSize,
                                         TextDirection direction) const = 0;
  virtual GlyphBitmap Rasterize(std::uint32_t glyph, float pixelSize) const = 0;
};

}  // namespace platform
