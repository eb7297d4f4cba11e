#pragma once

#include <optional>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

// The value of a <color> tag: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name (black,
// blue, green, orange, purple, red, white, yellow and a few more); nothing for anything else.
std::optional<Color> ParseRichTextColor(std::string_view value);

}  // namespace engine
