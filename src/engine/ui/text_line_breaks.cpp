/*
 * Marks the characters after which a line may end, using libunibreak's result for each one.
 */
#include "engine/ui/text_line_breaks.h"

#include <linebreak.h>

#include <mutex>

namespace engine {

std::vector<bool> LineBreakOpportunities(std::u32string_view text) {
  static std::once_flag initialized;
  // The library has to be initialized before its first use; call_once does this a single time even
  // when several threads call together.
  std::call_once(initialized, init_linebreak);
  std::vector<char> breaks(text.size());
  static_assert(sizeof(utf32_t) == sizeof(char32_t));
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                       breaks.data());
  std::vector<bool> opportunities(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    opportunities[i] = breaks[i] == LINEBREAK_MUSTBREAK || breaks[i] == LINEBREAK_ALLOWBREAK;
  return opportunities;
}

}  // namespace engine
