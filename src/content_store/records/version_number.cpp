// The version reading of SceneUtilities.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "content_store/records/scene_utilities.h"

namespace Orvanta::SceneManagement {

float SceneUtilities::VersionStringToFloat(std::string_view versionString) {
  // Only the first "." stays a decimal point; the later ones are dropped, so every part after
  // the first becomes more digits of the fraction.
  std::string text(versionString.substr(0, versionString.find('.')));
  if (const std::size_t dot = versionString.find('.'); dot != std::string_view::npos) {
    text += '.';
    for (const char c : versionString.substr(dot + 1))
      if (c != '.') text += c;
  }
  LogDebug("Version to parse: " + text);

  // from_chars reads "." as the decimal point whatever the locale says; the fixed format takes
  // no exponent, so "1e5" has a letter in it like any other and reads 0. Surrounding white space
  // is allowed, as in a version typed into a document.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0.0f;
  const char* begin = text.data() + first;
  const char* end = text.data() + text.find_last_not_of(" \t\r\n") + 1;
  // A written plus sign is part of a number, but from_chars only knows the minus sign.
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  float value = 0.0f;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return 0.0f;
  return value;
}

}  // namespace Orvanta::SceneManagement
