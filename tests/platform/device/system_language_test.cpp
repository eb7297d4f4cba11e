/*
 * Checks how a SystemLanguage is named, found again by name, and worked out from a locale or from
 * environment variables. A locale that matches no known language gives Unknown, whereas a name
 * that matches nothing gives an empty optional. The environment is handed in as a lookup function,
 * so the variables of the test process play no part.
 */
#include "platform/device/system_language.h"

#include <gtest/gtest.h>

#include <map>

namespace platform {
namespace {

TEST(SystemLanguage, NamesKeepTheirValuesFromAfrikaansToUnknown) {
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(0)), "Afrikaans");
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(10)), "English");
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(31)), "SerboCroatian");
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(40)), "ChineseSimplified");
  EXPECT_EQ(ToString(static_cast<SystemLanguage>(42)), "Unknown");
  // The range includes 42, so Unknown must be found by its name as well. Two values sharing a name
  // would fail here, since the lookup can return just one of them.
  for (int value = 0; value <= 42; ++value) {
    auto language = static_cast<SystemLanguage>(value);
    EXPECT_EQ(SystemLanguageFromName(ToString(language)), language);
  }
  EXPECT_EQ(SystemLanguageFromName("german"), std::nullopt) << "names are matched exactly";
}

TEST(SystemLanguage, LocaleNamesMapToTheirLanguage) {
  // The rows pin several rules. Case does not matter in the language part, and an encoding after a
  // dot or a modifier after @ is ignored. The whole code has to match, so neither "d" nor "ast" is
  // taken for a longer or shorter code. For Chinese the region or script decides: CN, SG and Hans
  // are simplified, TW, HK and Hant traditional, and a bare "zh" stays Chinese.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"de_DE.UTF-8", SystemLanguage::German},
      {"de_AT", SystemLanguage::German},
      {"en_US.utf8", SystemLanguage::English},
      {"fr", SystemLanguage::French},
      {"EN_gb", SystemLanguage::English},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"ro_RO.UTF-8", SystemLanguage::Romanian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"hr_HR.UTF-8", SystemLanguage::SerboCroatian},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"nn_NO", SystemLanguage::Norwegian},
      {"iw_IL", SystemLanguage::Hebrew},
      {"he_IL.UTF-8", SystemLanguage::Hebrew},
      {"ca_ES@valencia", SystemLanguage::Catalan},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"C", SystemLanguage::Unknown},
      {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"tlh_US", SystemLanguage::Unknown},
      {"ast_ES", SystemLanguage::Unknown},
      {"d", SystemLanguage::Unknown},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(ToString(SystemLanguageFromLocale(locale)), ToString(expected))
        << "locale \"" << locale << "\"";
}

TEST(SystemLanguage, TheFirstSetOfLcAllLcMessagesAndLangDecides) {
  using Variables = std::map<std::string, std::string>;
  // Builds a lookup over the map. A missing name gives nullopt, but an empty value is passed on as
  // it is, so skipping it is left to SystemLanguageFromEnvironment.
  auto languageWith = [](const Variables& variables) {
    return SystemLanguageFromEnvironment([&](const char* name) -> std::optional<std::string> {
      auto found = variables.find(name);
      if (found == variables.end()) return std::nullopt;
      return found->second;
    });
  };
  EXPECT_EQ(languageWith({{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}),
            SystemLanguage::Japanese);
  EXPECT_EQ(languageWith({{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}),
            SystemLanguage::French)
      << "an empty variable counts as unset";
  EXPECT_EQ(languageWith({{"LANG", "de_DE.UTF-8"}}), SystemLanguage::German);
  // "C" is a set value and therefore decides, although it names no language; LANG does not step in
  // as a fallback.
  EXPECT_EQ(languageWith({{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}), SystemLanguage::Unknown);
  EXPECT_EQ(languageWith({}), SystemLanguage::Unknown);
}

}  // namespace
}  // namespace platform
