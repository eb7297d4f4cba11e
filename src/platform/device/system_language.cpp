/*
 * Turns locale names, declared names and environment variables into SystemLanguage values, and
 * values back into names. SystemLanguageFromEnvironment picks one variable through the lookup it
 * is given and hands the text to SystemLanguageFromLocale, which splits it into language and
 * qualifier. Chinese then goes to ChineseVariant, while other languages are searched for in
 * kLanguageCodes. The name functions work separately on kNames, whose positions double as enum
 * values. The tables are constant, so the functions share no changing state.
 */
#include "platform/device/system_language.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/ascii_case.h"

namespace platform {
namespace {

// Indexed by the enum's numeric value, so the order must equal the declaration order of
// SystemLanguage: German has the value 15 and kNames[15] is "German". A new language needs its
// name at the same position here.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// Relies on Unknown being the last enumerator, with value 42 for 43 names. It catches a missing or
// extra name but not two names in swapped places.
static_assert(kNames.size() == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);

// ISO 639 codes, including the withdrawn ones ("iw", "in", "sh") that older systems still use.
constexpr std::pair<std::string_view, SystemLanguage> kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Chinese is told apart by script ("zh_Hans", "zh-Hant-TW") or else by region.
SystemLanguage ChineseVariant(std::string_view qualifier) {
  // Lower-casing lets "Hant", "HANT" and "hant" match alike. Scripts are compared by prefix, while
  // regions must match in full, so "TW" gives ChineseTraditional but "TWN" does not.
  const std::string lower = AsciiLower(qualifier);
  if (lower.starts_with("hans") || lower == "cn" || lower == "sg")
    return SystemLanguage::ChineseSimplified;
  if (lower.starts_with("hant") || lower == "tw" || lower == "hk" || lower == "mo")
    return SystemLanguage::ChineseTraditional;
  // An empty qualifier, as from plain "zh", or an unlisted one leaves the variant open.
  return SystemLanguage::Chinese;
}

}  // namespace

// A value outside the enum gets the last name, "Unknown"; a negative one becomes a huge index in
// the cast and fails the same bounds test.
std::string_view ToString(SystemLanguage language) {
  auto index = static_cast<std::size_t>(language);
  return index < kNames.size() ? kNames[index] : kNames.back();
}

// The match is exact and case-sensitive: "German" is found, "german" is not. "Unknown" is itself
// in the table, so it yields SystemLanguage::Unknown, whereas an unlisted name yields no value.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  auto found = std::find(kNames.begin(), kNames.end(), name);
  if (found == kNames.end()) return std::nullopt;
  // The offset from the start of the table is the enum value, which holds only while kNames keeps
  // the enum's order.
  return static_cast<SystemLanguage>(found - kNames.begin());
}

// Codeset and modifier are cut off first, so "sr_RS@latin" becomes "sr_RS", then language "sr" and
// qualifier "RS", and the table gives SerboCroatian. Outside Chinese the qualifier has no
// influence: "pt_BR" and "pt_PT" both give Portuguese.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or the dashed form language-Script-REGION.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t separator = locale.find_first_of("_-");
  const std::string language = AsciiLower(locale.substr(0, separator));
  // Without a separator the position is npos, and npos + 1 wraps to 0, which would make the whole
  // locale its own qualifier; hence the separate empty case.
  const std::string_view qualifier =
      separator == std::string_view::npos ? std::string_view() : locale.substr(separator + 1);

  // Has to come before the table search, since kLanguageCodes has no "zh" entry and Chinese would
  // end as Unknown. Only the first part of the qualifier counts: "zh-Hans-HK" passes on "Hans", so
  // the script outweighs the region.
  if (language == "zh") return ChineseVariant(qualifier.substr(0, qualifier.find_first_of("_-")));
  // The codes are stored in lower case, matching the lowered language. The whole code must be
  // equal, so "C" (as "c"), "POSIX" and a three-letter code such as "deu" fall through to Unknown.
  for (const auto& [code, value] : kLanguageCodes)
    if (language == code) return value;
  return SystemLanguage::Unknown;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // Building a std::string from a null pointer is undefined, so an unset variable is answered
  // first; a variable set to empty text still returns a value.
  if (!value) return std::nullopt;
  return std::string(value);
}

SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& lookup) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = lookup(variable);
    // The first non-empty variable settles the result even when its language is not recognised:
    // LC_ALL "C" with LANG "de_DE.UTF-8" gives Unknown, not German. An empty variable is passed
    // over like an unset one.
    if (value && !value->empty()) return SystemLanguageFromLocale(*value);
  }
  return SystemLanguage::Unknown;
}

}  // namespace platform
