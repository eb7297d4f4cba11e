#include "localization/language_files.h"

#include <cctype>
#include <charconv>

#include "platform/ascii_case.h"

std::string LanguageFileName(platform::SystemLanguage language) {
  return platform::AsciiLower(platform::ToString(language)) + ".json";
}

std::string VersionFileName(std::string_view languageFileName) {
  return std::string(languageFileName) + std::string(kVersionSuffix);
}

std::optional<int> ParseVersion(std::string_view text) {
  // Editors that save UTF-8 often put a byte-order mark first; the language files take it too.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a "-" but not a "+"; a "+" may only stand before the digits.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  int version = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return version;
}

std::string VersionText(int version) { return std::to_string(version); }
