/*
 * Finds the order in which the characters of mixed left-to-right and right-to-left text are shown,
 * using FriBidi. The constructor does the work that holds for the whole text: it splits it into
 * paragraphs at line breaks and stores a character type and an embedding level per character.
 * VisualOrder then reorders one line at a time from that stored state without changing it, so
 * lines can be asked for in any order. Text that raises no level skips both the resolving and the
 * reordering.
 */
#include "engine/ui/text_bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>
#include <span>

#include "platform/log.h"

namespace engine {
namespace {

// The text and level buffers are handed to FriBidi by reinterpreting them in place, so a size
// mismatch must stop the build.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
static_assert(sizeof(FriBidiLevel) == sizeof(std::int8_t));
static_assert(sizeof(FriBidiCharType) == sizeof(std::uint32_t));

const FriBidiChar* AsFriBidi(const char32_t* text) {
  return reinterpret_cast<const FriBidiChar*>(text);
}

// Levels rise above 0 only for right-to-left letters, Arabic digits and explicit embeddings or
// isolates: a paragraph without any is left to right throughout.
constexpr FriBidiCharType kRaising =
    FRIBIDI_MASK_RTL | FRIBIDI_MASK_ARABIC | FRIBIDI_MASK_EXPLICIT | FRIBIDI_MASK_ISOLATE;

bool RaisesLevels(std::span<const FriBidiCharType> types) {
  return std::any_of(types.begin(), types.end(), [](auto type) { return (type & kRaising) != 0; });
}

}  // namespace

BidiText::BidiText(std::u32string_view text) : types_(text.size()), levels_(text.size(), 0) {
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  fribidi_get_bidi_types(AsFriBidi(text.data()), length, types_.data());
  if (!RaisesLevels(types_)) {
    // The common case of a text in a left-to-right script: nothing to resolve.
    std::size_t begin = 0;
    for (std::size_t newline = text.find(U'\n'); newline != std::u32string_view::npos;
         newline = text.find(U'\n', begin)) {
      paragraphs_.push_back({begin, newline + 1, FRIBIDI_PAR_LTR, true});
      begin = newline + 1;
    }
    // The rest after the last line break becomes a paragraph even when empty, so there is at least
    // one: "ab\n" gives [0, 3) and [3, 3). ParagraphOf relies on this for its fallback.
    paragraphs_.push_back({begin, text.size(), FRIBIDI_PAR_LTR, true});
    return;
  }
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bracket_types(AsFriBidi(text.data()), length, types_.data(), brackets.data());
  std::size_t begin = 0;
  while (begin <= text.size()) {
    const std::size_t newline = text.find(U'\n', begin);
    const std::size_t stop = newline == std::u32string_view::npos ? text.size() : newline;
    // The line break takes the paragraph's level, as a separator does.
    const std::size_t end = newline == std::u32string_view::npos ? stop : stop + 1;
    // A neutral direction asks FriBidi to take it from the paragraph's first strong character and
    // write the result back. An empty paragraph skips the call and stays neutral until it is set
    // to left to right below.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (stop > begin && fribidi_get_par_embedding_levels_ex(
                            types_.data() + begin, brackets.data() + begin,
                            static_cast<FriBidiStrIndex>(stop - begin), &direction,
                            reinterpret_cast<FriBidiLevel*>(levels_.data() + begin)) == 0) {
      platform::Log::Error(
          "Bidirectional levels could not be computed; the text stays left to right");
      direction = FRIBIDI_PAR_LTR;
      std::fill(levels_.begin() + static_cast<std::ptrdiff_t>(begin),
                levels_.begin() + static_cast<std::ptrdiff_t>(stop), 0);
    }
    if (direction == FRIBIDI_PAR_ON) direction = FRIBIDI_PAR_LTR;
    if (end > stop) levels_[stop] = FRIBIDI_DIR_TO_LEVEL(direction);
    // Judged per paragraph, so a left-to-right one keeps the shortcut in VisualOrder even when
    // another paragraph of the text needs reordering.
    const bool leftToRightOnly = std::all_of(levels_.begin() + static_cast<std::ptrdiff_t>(begin),
                                             levels_.begin() + static_cast<std::ptrdiff_t>(end),
                                             [](auto l) { return l == 0; });
    paragraphs_.push_back({begin, end, direction, leftToRightOnly});
    if (newline == std::u32string_view::npos) break;
    begin = end;
  }
}

// Paragraphs are in ascending order, so the first one ending beyond the index holds it; an index
// at or past the end of the text gets the last paragraph.
const BidiText::Paragraph& BidiText::ParagraphOf(std::size_t index) const {
  for (const Paragraph& paragraph : paragraphs_)
    if (index < paragraph.end) return paragraph;
  return paragraphs_.back();
}

bool BidiText::paragraphRightToLeft(std::size_t index) const {
  return ParagraphOf(index).direction == FRIBIDI_PAR_RTL;
}

// Entry i is the text index of the character shown i-th from the left: levels 0 0 1 1 1 give 0, 1,
// 4, 3, 2. The range must lie within one paragraph, as only the paragraph of its first character
// is consulted.
std::vector<std::size_t> BidiText::VisualOrder(std::size_t begin, std::size_t end) const {
  std::vector<std::size_t> order(end - begin);
  std::iota(order.begin(), order.end(), begin);
  if (begin >= end) return order;
  const Paragraph& paragraph = ParagraphOf(begin);
  if (paragraph.leftToRightOnly) return order;
  // Reordering resets the levels of trailing whitespace, which belongs to this line only.
  std::vector<FriBidiLevel> levels(levels_.begin() + static_cast<std::ptrdiff_t>(paragraph.begin),
                                   levels_.begin() + static_cast<std::ptrdiff_t>(paragraph.end));
  // Positions in the map count from the paragraph's start, like the types and levels passed with
  // it, while its values are indices into the whole text. For a paragraph at 10 and a line from
  // 14, the offset is 4 and map[4] starts as 14.
  std::vector<FriBidiStrIndex> map(levels.size());
  std::iota(map.begin(), map.end(), static_cast<FriBidiStrIndex>(paragraph.begin));
  const auto offset = static_cast<FriBidiStrIndex>(begin - paragraph.begin);
  // Marks stay in logical order: shaping already placed them on their base letters.
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT & ~FRIBIDI_FLAG_REORDER_NSM,
                           types_.data() + paragraph.begin,
                           static_cast<FriBidiStrIndex>(end - begin), offset, paragraph.direction,
                           levels.data(), nullptr, map.data()) == 0) {
    platform::Log::Error("A line could not be reordered; it is shown in logical order");
    return order;
  }
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<std::size_t>(map[static_cast<std::size_t>(offset) + i]);
  return order;
}

}  // namespace engine
