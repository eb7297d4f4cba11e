#pragma once

#include <string_view>

// Logged by the language controls that find no language manager to attach to.
inline constexpr std::string_view kNoLocalizationManager =
    "LanguageButton SetText() could not attach. No Localization Manager";
