#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// Fills a composite format string: "{0}" to "{3}" take the arguments, "{{" and "}}" stand for
// literal braces, and an item may carry an alignment ("{0,8}" pads on the left, "{0,-8}" on the
// right) and a format part ("{0:N}"), which text arguments ignore. Nothing when the text is not a
// valid format string: an unmatched brace, a placeholder without an index, an index above 3 or an
// alignment wider than 1,000; nothing too when the result would be longer than 65,536 bytes.
std::optional<std::string> FormatComposite(std::string_view format,
                                           const std::array<std::string, 4>& arguments);
