#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The bidirectional structure of a text after the Unicode bidirectional algorithm: every
// character's embedding level (odd levels run right to left) and the direction of its paragraph.
// Paragraphs end at "\n"; each takes its direction from its first strong letter (left to right
// when it has none), and the line break belongs to the paragraph it ends.
class BidiText {
 public:
  explicit BidiText(std::u32string_view text);

  int level(std::size_t index) const { return levels_.at(index); }
  bool rightToLeft(std::size_t index) const { return level(index) % 2 == 1; }
  bool paragraphRightToLeft(std::size_t index) const;
  // The characters of text[begin, end), one line of one paragraph, as they are shown from left
  // to right (their indices in the text). Whitespace at the line's end takes the paragraph's
  // direction, so in a right-to-left paragraph it ends up on the left.
  std::vector<std::size_t> VisualOrder(std::size_t begin, std::size_t end) const;

 private:
  struct Paragraph {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::uint32_t direction = 0;  // FriBidi's resolved paragraph type
    bool leftToRightOnly = true;  // every level 0: the visual order is the logical one
  };
  const Paragraph& ParagraphOf(std::size_t index) const;

  std::vector<std::uint32_t> types_;
  std::vector<std::int8_t> levels_;
  std::vector<Paragraph> paragraphs_;
};

}  // namespace engine
