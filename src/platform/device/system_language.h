#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The device languages, in the order of their values 0 to 42.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};

// The member's name as declared, for example "German".
std::string_view ToString(SystemLanguage language);
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// Reads a locale name such as "de_DE.UTF-8", "pt_BR", "zh_TW.Big5" or "sr_RS@latin";
// "C", "POSIX" and languages outside the list give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// Looks up an environment variable; absent when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG, the order in which the
// C library chooses the message language.
SystemLanguage SystemLanguageFromEnvironment(const EnvironmentLookup& lookup = ProcessEnvironment);

}  // namespace platform
