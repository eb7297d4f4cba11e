/*
 * Reads the value of a colour tag. A leading '#' selects the hexadecimal reader; anything else is
 * looked up in a table of names, ignoring ASCII case. Values that fit neither way give nullopt
 * instead of a fallback colour.
 */
#include "engine/ui/rich_text_color.h"

#include <array>
#include <string>
#include <utility>

#include "platform/ascii_case.h"

namespace engine {
namespace {

// Names must be written in lower case here, since the value is lowered before it is compared.
constexpr std::array<std::pair<std::string_view, Color32>, 22> kNamedColors{{
    {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},
    {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},        {"darkblue", {0, 0, 160}},
    {"fuchsia", {255, 0, 255}}, {"green", {0, 128, 0}},         {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},        {"navy", {0, 0, 128}},
    {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},      {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},       {"silver", {192, 192, 192}},    {"white", {255, 255, 255}},
    {"yellow", {255, 255, 0}},
}};

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = platform::AsciiLower(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

std::optional<Color> ParseHex(std::string_view digits) {
  const bool shortForm = digits.size() == 3 || digits.size() == 4;
  // Also turns away a lone '#', which arrives here as an empty string.
  if (!shortForm && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  const std::size_t width = shortForm ? 1 : 2;
  // Alpha starts opaque and is overwritten only by the forms with a fourth channel.
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  for (std::size_t c = 0; c * width < digits.size(); ++c) {
    int value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      const auto digit = HexDigit(digits[c * width + k]);
      if (!digit) return std::nullopt;
      value = value * 16 + *digit;
    }
    // Multiplying by 17 repeats the single digit: "#f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0,
    // the same as "#ff8800".
    channels[c] = static_cast<std::uint8_t>(shortForm ? value * 17 : value);
  }
  return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') return ParseHex(value.substr(1));
  const std::string lower = platform::AsciiLower(value);
  for (const auto& [name, color] : kNamedColors)
    if (name == lower) return Color(color);
  return std::nullopt;
}

}  // namespace engine
