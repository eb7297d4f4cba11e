/*
 * Checks how language file names are built from a language and how version texts are read and
 * written. ParseVersion takes the whole text or nothing: white space may surround one signed
 * decimal int, and anything else gives nullopt.
 */
#include "localization/language_files.h"

#include <gtest/gtest.h>

namespace {

using platform::SystemLanguage;

TEST(LanguageFilesTest, NamesFollowTheLanguageInLowerCase) {
  EXPECT_EQ(LanguageFileName(SystemLanguage::English), "english.json");
  EXPECT_EQ(LanguageFileName(SystemLanguage::ChineseSimplified), "chinesesimplified.json");
  EXPECT_EQ(VersionFileName("english.json"), "english.json.version");
}

TEST(LanguageFilesTest, VersionTextIsADecimalIntegerWithSpaceAround) {
  // The int range is the limit: 2147483647 passes and one more is refused. The byte-order mark
  // literals are split before the digit because "\xBF5" would be read as a single hex escape.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"3", 3},
      {" 12\n", 12},
      {"\t-1 ", -1},
      {"+4", 4},
      {"0", 0},
      {"2147483647", 2147483647},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"1.5", std::nullopt},
      {"v2", std::nullopt},
      {"2 3", std::nullopt},
      {"2147483648", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      // A byte-order mark, as editors save it, stands before everything else.
      {"\xEF\xBB\xBF"
       "5\r\n",
       5},
      {"\xEF\xBB\xBF", std::nullopt},
      {" \xEF\xBB\xBF"
       "5",
       std::nullopt},
      {"\xEF\xBB"
       "5",
       std::nullopt}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ParseVersion(text), expected) << '"' << text << '"';
  EXPECT_EQ(VersionText(7), "7");
}

}  // namespace
