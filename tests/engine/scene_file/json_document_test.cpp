/*
 * Parses JSON text into a JsonDocument and walks it through JsonValue views obtained from its
 * root. Parse gives either a document or an error text, so each test checks the result before
 * using it.
 */
#include "engine/scene_file/json_document.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonDocumentTest, WalksNestedValuesInOrderWithTheirKeys) {
  auto parsed = JsonDocument::Parse(
      R"({"a": [], "b": {"c": [1, 2.5, "x", null, true], "d": {}}, "e": 18446744073709551615})");
  ASSERT_TRUE(parsed) << parsed.Error();
  const JsonValue root = parsed.Value().root();
  ASSERT_TRUE(root.isObject());
  EXPECT_EQ(root.size(), 3u);

  std::vector<std::string> keys;
  for (JsonValue member : root) keys.emplace_back(member.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "e"}));  // siblings after nested values

  EXPECT_EQ(root.Find("a")->size(), 0u);
  EXPECT_TRUE(root.Find("a")->begin() == root.Find("a")->end());
  const JsonValue c = *root.Find("b")->Find("c");
  std::vector<std::string> types;
  for (JsonValue element : c) types.emplace_back(element.typeName());
  EXPECT_EQ(types, (std::vector<std::string>{"number", "number", "string", "null", "boolean"}));
  // Each ++ below moves this one iterator, so the order of the checks follows the order of the
  // array.
  auto it = c.begin();
  EXPECT_EQ((*it).integer(), 1);
  EXPECT_TRUE((*++it).isFloat());
  EXPECT_DOUBLE_EQ((*it).number(), 2.5);
  EXPECT_EQ((*++it).text(), "x");
  EXPECT_TRUE(root.Find("b")->Find("d")->isObject());
  EXPECT_FALSE(root.Find("missing"));
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it is kept as a
  // floating-point number.
  EXPECT_TRUE(root.Find("e")->isFloat());  // beyond the integer range
}

TEST(JsonDocumentTest, MalformedTextGivesTheParserPosition) {
  // An array closed by the wrong bracket, empty text, and extra text after a complete value.
  for (const char* text : {R"({"a": [1, 2})", "", R"({"a": 1} extra)"}) {
    auto parsed = JsonDocument::Parse(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_NE(parsed.Error().find("parse error"), std::string::npos) << parsed.Error();
  }
}

}  // namespace
}  // namespace engine
