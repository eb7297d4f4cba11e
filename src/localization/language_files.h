#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/device/system_language.h"

// Where language files live and how they and their version files are named.

// The folder under the shipped, the persistent and the server root that holds language files.
inline constexpr std::string_view kLanguageFolder = "LanguageData";
// A version file is its language file's name followed by this.
inline constexpr std::string_view kVersionSuffix = ".version";

// The language's name in lower case followed by ".json": English gives "english.json".
std::string LanguageFileName(platform::SystemLanguage language);
std::string VersionFileName(std::string_view languageFileName);

// A version text is a decimal integer, white space around it and a leading UTF-8 byte-order mark
// allowed. Nothing for any other text.
std::optional<int> ParseVersion(std::string_view text);
std::string VersionText(int version);
