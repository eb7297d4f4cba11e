/*
 * Checks or builds an address, then passes it to the derived class's Launch, whose answer is
 * returned. Open lets through only what IsOpenable accepts; OpenFile goes to Launch directly,
 * because its file: link would fail that check.
 */
#include "platform/url/url_opener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/log.h"

namespace platform {
namespace {

constexpr std::string_view kOpenableSchemes[] = {"http:", "https:", "mailto:"};

// Only the text is lowered, so the prefix must already be lower case. The size test keeps
// std::equal from reading past the end of a short text.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char expected, char actual) { return AsciiLower(actual) == expected; });
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  const bool hasControlCharacter =
      std::any_of(url.begin(), url.end(), [](unsigned char c) { return std::iscntrl(c); });
  if (hasControlCharacter) return false;
  return std::any_of(std::begin(kOpenableSchemes), std::end(kOpenableSchemes),
                     [&](std::string_view scheme) {
                       // Strictly longer, so a bare "http:" is refused.
                       return url.size() > scheme.size() && StartsWithIgnoringCase(url, scheme);
                     });
}

bool UrlOpener::OpenFile(const std::filesystem::path& path) {
  std::error_code ec;
  // canonical needs an existing path, so a missing file ends up in ec; symbolic links are resolved
  // on the way.
  const auto absolute = std::filesystem::canonical(path, ec);
  if (ec) {
    Log::Warning("Cannot open " + path.string() + ": " + ec.message());
    return false;
  }
  // Every byte but the unreserved ones and the separators is percent-encoded, so that spaces,
  // "#" and "?" in a name stay part of the path.
  std::string url = "file://";
  // Unsigned, because std::isalnum is undefined for negative values and bytes above 127 must print
  // as two hex digits.
  for (unsigned char c : absolute.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      // Room for the percent sign, two digits and the terminating null: a space becomes %20.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return Launch(url);
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Warning("Refused to open \"" + std::string(url) +
                 "\": only http, https and mailto addresses are opened");
    return false;
  }
  return Launch(std::string(url));
}

}  // namespace platform
