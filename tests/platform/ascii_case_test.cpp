#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsAsciiLettersOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"English", "english"},
      {"zh_Hant-TW", "zh_hant-tw"},
      {"Content-Type: 42", "content-type: 42"},
      {"Größe", "größe"},  // bytes outside ASCII stay as they are, in any locale
      {"", ""},
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(platform::AsciiLower(text), lower) << text;
  EXPECT_EQ(platform::AsciiLower('@'), '@');  // the byte before 'A'
  EXPECT_EQ(platform::AsciiLower('['), '[');  // the byte after 'Z'
}

}  // namespace
