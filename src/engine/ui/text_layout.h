#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/text_run.h"

namespace platform {
class FontFace;
class FontService;
}  // namespace platform

namespace engine {

// What happens to lines below the area: drawn anyway, or left out.
enum class VerticalOverflow { Overflow, Truncate };

struct TextStyle {
  float fontSize = 14.f;
  float lineSpacing = 1.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
  // Best fit takes the largest whole size between the bounds at which the text fits the area
  // (the smallest when none does), in place of fontSize; run sizes in points scale along.
  bool bestFit = false;
  float minFontSize = 10.f;
  float maxFontSize = 40.f;
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  // Left and right of the alignment name each paragraph's start and end side, so that a
  // right-to-left paragraph of a left-aligned text sits on the right as its readers expect; off,
  // they are the box's left and right whatever the script.
  bool directionalAlignment = true;

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A glyph as laid out: the face and size that draw it, and its pen position on the baseline in
// the area's space.
struct LaidOutGlyph {
  const platform::FontFace* face = nullptr;
  std::uint32_t glyph = 0;
  float size = 0.f;
  int character = 0;
  Vector2 pen;
};

// The text model used for sizes, hit tests and drawing. With a font service the characters take
// the advances (and kerning) that shaping gives their run's face and size, and lines the face's
// line height; without one, every character is kCharacterAdvance em wide and every line
// kLineHeight em tall. Either way a line is as tall as its tallest character, times the line
// spacing.
// "\n" breaks a line and takes no room. With word wrapping a line breaks at the last break
// opportunity (after the Unicode line breaking rules) before the area's width is passed; a word
// longer than a whole line is split; spaces never start a new line. Each paragraph is reordered
// line by line after the bidirectional algorithm, so right-to-left script, and numbers and Latin
// words inside it, show in reading order. Each line is placed by the horizontal alignment
// (trailing spaces do not count; see TextStyle::directionalAlignment), the block of lines by the
// vertical one. Character boxes stay indexed by logical position.
class TextLayout {
 public:
  static constexpr float kCharacterAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;

  TextLayout(std::u32string_view text, const TextStyle& style, const Rect& area)
      : TextLayout(text, {}, style, area, nullptr) {}
  TextLayout(std::u32string_view text, std::span<const TextRun> runs, const TextStyle& style,
             const Rect& area, const platform::FontService* fonts);

  int characterCount() const { return static_cast<int>(boxes_.size()); }
  int lineCount() const { return lineCount_; }
  // The size the text was laid out at (the best-fit size when best fit is on).
  float fontSize() const { return fontSize_; }
  // The box of the character at `index`, in the area's space; zero-sized for line breaks and for
  // characters left out by truncation.
  const Rect& characterBox(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
  // The character whose box holds the point, or -1.
  int FindCharacter(Vector2 point) const;
  // The glyphs to draw, with a font service; empty without one.
  const std::vector<LaidOutGlyph>& glyphs() const { return glyphs_; }

  // Width of the longest paragraph, unwrapped.
  static float PreferredWidth(std::u32string_view text, const TextStyle& style,
                              std::span<const TextRun> runs = {},
                              const platform::FontService* fonts = nullptr);
  // Height of all lines when wrapped at `width`.
  static float PreferredHeight(std::u32string_view text, const TextStyle& style, float width,
                               std::span<const TextRun> runs = {},
                               const platform::FontService* fonts = nullptr);

 private:
  std::vector<Rect> boxes_;
  std::vector<LaidOutGlyph> glyphs_;
  int lineCount_ = 0;
  float fontSize_ = 0.f;
};

}  // namespace engine
