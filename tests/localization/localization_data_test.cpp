/*
 * Checks the item list behind a language file: reading it from JSON, rebuilding or extending it
 * from a list of keys, and looking up a text. Order and repeated keys are kept, and a lookup takes
 * the first match.
 */
#include "localization/localization_data.h"

#include <gtest/gtest.h>

#include "platform/json/json_mapper.h"

namespace {

using Keys = std::vector<std::string>;

LocalizationData WithItems(std::vector<LocalizationItem> items) {
  LocalizationData data;
  data.items = std::move(items);
  return data;
}

TEST(LocalizationDataTest, ReadsLanguageFileIgnoringUnknownMembers) {
  // Item "b" has no value member and still loads, with an empty text.
  auto data = platform::FromJson<LocalizationData>(
      R"({"languageName":"German","extra":1,"items":[{"key":"a","value":"A","note":"x"},{"key":"b"}]})");
  ASSERT_TRUE(data.HasRecord()) << data.Error();
  EXPECT_EQ(data.Value().languageName, "German");
  EXPECT_EQ(data.Value().ReturnKeyArray(), (Keys{"a", "b"}));
  EXPECT_EQ(data.Value().ReturnValue("a"), "A");
  EXPECT_EQ(data.Value().ReturnValue("b"), "");
}

TEST(LocalizationDataTest, InitWithKeyArrayReplacesItemsWithEmptyOnes) {
  LocalizationData data = WithItems({{"old", "Old"}});
  data.InitWithKeyArray({"x", "y", "x"});
  EXPECT_EQ(data.ReturnKeyArray(), (Keys{"x", "y", "x"}));
  EXPECT_EQ(data.ReturnValue("x"), "");
}

TEST(LocalizationDataTest, AppendKeyArrayKeepsItemsAndAddsOnlyNewKeys) {
  LocalizationData data = WithItems({{"b", "B"}, {"a", "A"}});
  // Keys are compared with the items present before the call: "a" is skipped, while both "c"
  // entries are new and both are added.
  data.AppendKeyArray({"a", "c", "d", "c"});
  // Repeats within the given keys are not merged.
  EXPECT_EQ(data.ReturnKeyArray(), (Keys{"b", "a", "c", "d", "c"}));
  EXPECT_EQ(data.ReturnValue("b"), "B");
  EXPECT_EQ(data.ReturnValue("a"), "A");
  EXPECT_EQ(data.ReturnValue("c"), "");

  LocalizationData empty;
  empty.AppendKeyArray({"k", "k"});
  EXPECT_EQ(empty.ReturnKeyArray(), (Keys{"k", "k"}));
}

TEST(LocalizationDataTest, ReturnValueTakesTheFirstItemOfAKey) {
  const LocalizationData data = WithItems({{"k", "first"}, {"k", "second"}});
  // Keys are case-sensitive. A missing key gives "", the same as an item with an empty text, so
  // the result alone cannot tell them apart.
  EXPECT_EQ(data.ReturnValue("k"), "first");
  EXPECT_EQ(data.ReturnValue("K"), "");
  EXPECT_EQ(data.ReturnValue("missing"), "");
}

}  // namespace
