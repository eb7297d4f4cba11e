#pragma once

#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct TextStyle {
  float fontSize = 14.f;
  float lineSpacing = 1.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = true;
};

// The text model used for sizes and hit tests, in place of real glyph metrics: every character is
// kCharacterAdvance em wide, every line kLineHeight em times the line spacing tall.
// "\n" breaks a line and takes no room. With word wrapping a line breaks before a word that would
// pass the area's width; a word longer than a whole line is split; spaces never start a new line.
// Each line is placed by the horizontal alignment, the block of lines by the vertical one.
class TextLayout {
 public:
  static constexpr float kCharacterAdvance = 0.5f;
  static constexpr float kLineHeight = 1.2f;

  TextLayout(std::u32string_view text, const TextStyle& style, const Rect& area);

  int characterCount() const { return static_cast<int>(boxes_.size()); }
  int lineCount() const { return lineCount_; }
  // The box of the character at `index`, in the area's space; zero-sized for line breaks.
  const Rect& characterBox(int index) const { return boxes_.at(static_cast<std::size_t>(index)); }
  // The character whose box holds the point, or -1.
  int FindCharacter(Vector2 point) const;

  // Width of the longest paragraph, unwrapped.
  static float PreferredWidth(std::u32string_view text, const TextStyle& style);
  // Height of all lines when wrapped at `width`.
  static float PreferredHeight(std::u32string_view text, const TextStyle& style, float width);

 private:
  struct Line {
    std::size_t begin;
    std::size_t end;
  };
  static std::vector<Line> BreakLines(std::u32string_view text, const TextStyle& style, float width);

  std::vector<Rect> boxes_;
  int lineCount_ = 0;
};

}  // namespace engine
