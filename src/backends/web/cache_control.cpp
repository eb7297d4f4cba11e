/*
 * Turns the text of a Cache-Control header into flags and a lifetime by cutting it at the commas
 * and each piece at its first equals sign.
 */
#include "backends/web/cache_control.h"

#include <charconv>

#include "platform/ascii_case.h"

namespace platform {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Takes a number bare or in quotes; the whole text has to be used up, so "60s", "-1", an empty
// value and a number past the range of long long give nothing.
std::optional<std::chrono::seconds> Seconds(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  long long seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size() || seconds < 0)
    return std::nullopt;
  return std::chrono::seconds(seconds);
}

}  // namespace

CacheControl CacheControl::Parse(std::string_view header) {
  CacheControl control;
  while (!header.empty()) {
    const auto comma = header.find(',');
    const auto directive = Trim(header.substr(0, comma));
    // Without a further comma the rest becomes empty, which ends the loop.
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const auto equals = directive.find('=');
    const std::string name = AsciiLower(Trim(directive.substr(0, equals)));
    const auto value =
        equals == std::string_view::npos ? std::string_view() : Trim(directive.substr(equals + 1));
    if (name == "no-store") {
      control.noStore = true;
    } else if (name == "no-cache") {
      control.noCache = true;
    } else if (name == "must-revalidate") {
      control.mustRevalidate = true;
    } else if (name == "max-age") {
      // A value that cannot be read leaves an earlier max-age in place; of two good ones the later
      // wins.
      if (auto seconds = Seconds(value)) control.maxAge = seconds;
    }
  }
  return control;
}

}  // namespace platform
