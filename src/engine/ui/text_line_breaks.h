#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Where a line may end, after the Unicode line breaking algorithm: entry i is true when a line
// may break after character i (after a space, a hyphen, between ideographs; never inside a number
// or before closing punctuation). The last character always allows a break.
std::vector<bool> LineBreakOpportunities(std::u32string_view text);

}  // namespace engine
