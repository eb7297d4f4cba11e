/*
 * Checks FromJson and ToJson on two nested records whose kJsonFields tuples tie JSON names to C++
 * members. Reading has three outcomes that the tests keep apart: a record, no record for blank
 * text or null, and an error that gives a position or a member path. FullPage is the shared
 * sample, read from literal text in one test and written and read back in another. The defaulted
 * operator== compares whole records, so a lost or altered member shows up.
 */
#include "platform/json/json_mapper.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Appears in Page as a plain member, a list element and an optional, so the same field mapping is
// used in all three places.
struct Picture {
  std::string path;
  float size = 0;
  std::array<float, 3> position{};
  bool operator==(const Picture&) const = default;
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &Picture::path), JsonField("size", &Picture::size),
                      JsonField("position", &Picture::position));
};

// Holds the kinds of field that the tests cover. A new member needs an entry in kJsonFields and a
// non-default value in FullPage; otherwise the comparisons cannot notice that it gets lost.
struct Page {
  std::string name;
  bool autoLoad = false;
  int version = 0;
  std::int64_t bytes = 0;
  double focus = 0;
  Picture cover;
  std::vector<Picture> pictures;
  std::vector<std::string> tags;
  std::optional<Picture> banner;
  std::map<std::string, int> counters;
  std::vector<std::vector<int>> grid;
  bool operator==(const Page&) const = default;
  // The order of this tuple is the order in which members are written, and a test below checks the
  // start of that output.
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("name", &Page::name), JsonField("autoLoad", &Page::autoLoad),
                      JsonField("version", &Page::version), JsonField("bytes", &Page::bytes),
                      JsonField("focus", &Page::focus), JsonField("cover", &Page::cover),
                      JsonField("pictures", &Page::pictures), JsonField("tags", &Page::tags),
                      JsonField("banner", &Page::banner), JsonField("counters", &Page::counters),
                      JsonField("grid", &Page::grid));
};

Page ReadPage(std::string_view text) {
  JsonResult<Page> result = FromJson<Page>(text);
  EXPECT_TRUE(result.HasRecord()) << text << ": " << result.Error();
  // A failed expectation does not end the function, so a result without a record falls back to an
  // empty Page instead of having Value called on it.
  return result.HasRecord() ? std::move(result).Value() : Page{};
}

Page FullPage() {
  Page page;
  page.name = "Seite \"1\"\n";
  page.autoLoad = true;
  page.version = -3;
  // Too large for 32 bits, so narrowing on the way in or out would change it.
  page.bytes = 5'000'000'000;
  page.focus = 0.25;
  page.cover = {"images/cover.png", 1.5f, {1, 2, 3}};
  // The first picture keeps the default size and position, which matches the literal text below,
  // where both are left out.
  page.pictures = {{"a.png", 0, {}}, {"b.png", 2, {0, -1, 0.5f}}};
  page.tags = {"x", ""};
  page.banner = Picture{"banner.png", 3, {}};
  page.counters = {{"Splash", 1}, {"Toast", 0}};
  // The empty inner list must survive as an element of its own.
  page.grid = {{1, 2}, {}};
  return page;
}

TEST(JsonMapper, FillsEveryKindOfField) {
  const Page page = ReadPage(R"({
    "name": "Seite \"1\"\n", "autoLoad": true, "version": -3, "bytes": 5000000000, "focus": 0.25,
    "cover": {"path": "images/cover.png", "size": 1.5, "position": [1, 2, 3]},
    "pictures": [{"path": "a.png"}, {"path": "b.png", "size": 2, "position": [0, -1, 0.5]}],
    "tags": ["x", ""], "banner": {"path": "banner.png", "size": 3},
    "counters": {"Splash": 1, "Toast": 0}, "grid": [[1, 2], []]})");
  EXPECT_EQ(page, FullPage());
}

TEST(JsonMapper, MissingMembersStayEmptyAndUnknownOrDifferentlyCasedOnesAreIgnored) {
  // A null is accepted even for version, which is a plain int: it counts as missing and leaves the
  // default in place.
  const Page page =
      ReadPage(R"({"Name": "wrong case", "AUTOLOAD": true, "extra": {"deep": [1, {"x": null}]},
                                 "cover": {"unknown": 1}, "banner": null, "version": null})");
  EXPECT_EQ(page, Page{});
  EXPECT_FALSE(page.banner.has_value());
  EXPECT_EQ(ReadPage("{}"), Page{});
}

TEST(JsonMapper, TextWithoutADocumentIsNoRecord) {
  for (const char* text : {"", " \n\t ", "null", "  null  "}) {
    JsonResult<Page> result = FromJson<Page>(text);
    EXPECT_TRUE(result.IsNoRecord()) << "\"" << text << "\": " << result.Error();
    // Having no record is not an error, so TakeRecord gives an empty optional.
    EXPECT_FALSE(std::move(result).TakeRecord().has_value());
  }
}

TEST(JsonMapper, MalformedTextIsAnErrorThatSaysWhere) {
  for (const char* text : {"{", R"({"name": })", "[1, 2", "not json", "{} {}", R"({"name": "a",})",
                           "{\"name\": \"\xff\"}", "\xef\xbb"}) {
    JsonResult<Page> result = FromJson<Page>(text);
    ASSERT_TRUE(result.IsError()) << text;
    EXPECT_TRUE(result.Error().starts_with("Malformed JSON: ")) << result.Error();
    EXPECT_NE(result.Error().find("line 1"), std::string::npos) << result.Error();
  }
}

// Numbers written as text are refused like any other type mismatch, never read as 0.
TEST(JsonMapper, AMemberOfTheWrongTypeIsAnErrorNamingIt) {
  // Each row gives the complete error. Paths join members with dots and count list elements from
  // 0, so the second picture is pictures[1]. A number of the right kind that does not fit is out
  // of range: 3000000000 exceeds a 32-bit int, 18446744073709551615 is 2^64 - 1 and exceeds a
  // signed 64-bit integer, and 1e300 exceeds a float. By contrast, 1.5 for an integer is a wrong
  // type.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": 5})", "name should be text, not number"},
      {R"({"autoLoad": "true"})", "autoLoad should be true or false, not string"},
      {R"({"autoLoad": 1})", "autoLoad should be true or false, not number"},
      {R"({"version": "5"})", "version should be an integer, not string"},
      {R"({"version": 1.5})", "version should be an integer, not number"},
      {R"({"version": 3000000000})", "version is out of range"},
      {R"({"bytes": 18446744073709551615})", "bytes is out of range"},
      {R"({"focus": "0.5"})", "focus should be a number, not string"},
      {R"({"cover": {"size": 1e300}})", "cover.size is out of range"},
      {R"({"cover": []})", "cover should be an object, not array"},
      {R"({"pictures": {}})", "pictures should be a list, not object"},
      {R"({"pictures": [{"path": "a"}, {"path": 7}]})",
       "pictures[1].path should be text, not number"},
      {R"({"cover": {"position": [1, 2]}})", "cover.position should be a list of 3, not array"},
      {R"({"banner": "banner.png"})", "banner should be an object, not string"},
      {R"({"counters": {"Splash": "1"}})", "counters.Splash should be an integer, not string"},
      {R"({"grid": [[1], [2, "x"]]})", "grid[1][1] should be an integer, not string"},
      {R"([])", "the document should be an object, not array"},
      {R"("text")", "the document should be an object, not string"},
  };
  for (const auto& [text, error] : cases) {
    JsonResult<Page> result = FromJson<Page>(text);
    ASSERT_TRUE(result.IsError()) << text;
    EXPECT_EQ(result.Error(), error) << text;
  }
}

TEST(JsonMapper, WritesMembersInDeclaredOrderAndReadsItsOwnOutputBack) {
  const Page page = FullPage();
  const std::string compact = ToJson(page);
  // This prefix pins the declared order and the absence of spaces. The line break inside the name
  // is escaped, so the compact form stays on one line.
  EXPECT_TRUE(compact.starts_with(
      R"({"name":"Seite \"1\"\n","autoLoad":true,"version":-3,"bytes":5000000000,)"))
      << compact;
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  EXPECT_EQ(ReadPage(compact), page);

  const std::string pretty = ToJson(page, JsonStyle::Pretty);
  EXPECT_NE(pretty.find("\n  \"autoLoad\": true,\n"), std::string::npos) << pretty;
  EXPECT_EQ(ReadPage(pretty), page);

  // An absent optional is written as null and read back as absent, so the default page survives
  // the round trip. Whole floating-point values keep their decimal point, as in 0.0.
  const std::string empty = ToJson(Page{});
  EXPECT_NE(empty.find(R"("banner":null)"), std::string::npos) << empty;
  EXPECT_NE(empty.find(R"("cover":{"path":"","size":0.0,"position":[0.0,0.0,0.0]})"),
            std::string::npos)
      << empty;
  EXPECT_EQ(ReadPage(empty), Page{});
}

TEST(JsonMapper, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  Page page;
  page.name = "bad \xff byte";
  const std::string json = ToJson(page);
  // EF BF BD is U+FFFD in UTF-8 and stands in for the one bad byte. Since reading refuses a raw
  // FF, the output could not be read back without this replacement.
  EXPECT_EQ(ReadPage(json).name, "bad \xef\xbf\xbd byte");
}

}  // namespace
}  // namespace platform
