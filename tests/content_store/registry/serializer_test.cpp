/*
 * Checks the serializer's round trips, its binary layout and its refusals, using small records
 * declared here. Values are written to a self-describing graph of type names, field names and
 * data, wrapped in Base64 for the string form, and read back into the same or a different type.
 * The failure tests damage, cut or retype a valid graph and look for a fragment of the reported
 * reason. The file tests use the same records through a temporary folder and capture the log,
 * because LoadFromFile reports a missing record as an empty optional and not as an error text.
 */
#include "content_store/registry/serializer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_log_sink.h"
#include "platform/codec/base64.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace {

using Orvanta::SceneManagement::Serializer;
using platform::JsonField;

// The type name and the field names listed here are written into the graph, and the reader
// compares them on load. The variants further down reuse the name "Picture" so that only their
// fields differ.
struct Picture {
  std::string path;
  float size = 0;
  std::array<float, 3> position{};
  bool operator==(const Picture&) const = default;
  static constexpr std::string_view kTypeName = "Picture";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &Picture::path), JsonField("size", &Picture::size),
                      JsonField("position", &Picture::position));
};

// Holds one field for each kind of value under test: integers of several widths and signs,
// floating point, a nested record, lists, an optional, a map and a list of lists. The defaulted
// equality compares all fields, so a new field must also be added to kJsonFields or its value is
// lost in the round trip.
struct Page {
  std::string name;
  bool autoLoad = false;
  std::int8_t tiny = 0;
  std::uint16_t small = 0;
  int version = 0;
  std::uint32_t flags = 0;
  std::int64_t bytes = 0;
  std::uint64_t hash = 0;
  double focus = 0;
  Picture cover;
  std::vector<Picture> pictures;
  std::vector<std::string> tags;
  std::optional<Picture> banner;
  std::map<std::string, int> counters;
  std::vector<std::vector<int>> grid;
  bool operator==(const Page&) const = default;
  static constexpr std::string_view kTypeName = "Page";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("name", &Page::name), JsonField("autoLoad", &Page::autoLoad),
                      JsonField("tiny", &Page::tiny), JsonField("small", &Page::small),
                      JsonField("version", &Page::version), JsonField("flags", &Page::flags),
                      JsonField("bytes", &Page::bytes), JsonField("hash", &Page::hash),
                      JsonField("focus", &Page::focus), JsonField("cover", &Page::cover),
                      JsonField("pictures", &Page::pictures), JsonField("tags", &Page::tags),
                      JsonField("banner", &Page::banner), JsonField("counters", &Page::counters),
                      JsonField("grid", &Page::grid));
};

// Fills the page with values at the edges of their types, so that a wrong width, a lost sign or a
// mishandled empty element shows up as an inequality.
Page FullPage() {
  Page page;
  // The explicit length keeps the NUL in the middle, where a plain C string would end. The visible
  // text, newline, inner NUL and "end" make 14 characters, and the 15th is the literal's own
  // terminating NUL.
  page.name = std::string("Seite \"1\"\n\0end", 15);
  page.autoLoad = true;
  page.tiny = -128;
  page.small = 65535;
  page.version = std::numeric_limits<int>::min();
  page.flags = 0xDEADBEEF;
  // Outside the 32-bit range, so a reader or writer that narrowed it would change the value.
  page.bytes = -5'000'000'000;
  page.hash = std::numeric_limits<std::uint64_t>::max();
  page.focus = -0.1;
  page.cover = {"images/cover.png", 1.5f, {1, -2, 3.25f}};
  page.pictures = {{"a.png", 0.5f, {}}, {"", 0, {0, 0, 1e-30f}}};
  // An empty element tests a length of zero, and 300 characters give a length that does not fit in
  // one byte.
  page.tags = {"", "b", std::string(300, 'x')};
  page.banner = Picture{"banner.png", 2, {}};
  page.counters = {{"SplashPanel", 1}, {"", -1}};
  page.grid = {{}, {1, 2}};
  return page;
}

// The same type name as Picture with its fields changed, as after an update of the record.
struct PictureWithExtraField {
  std::string path;
  float size = 0;
  std::array<float, 3> position{};
  std::string uid;
  static constexpr std::string_view kTypeName = "Picture";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &PictureWithExtraField::path),
                      JsonField("size", &PictureWithExtraField::size),
                      JsonField("position", &PictureWithExtraField::position),
                      JsonField("uid", &PictureWithExtraField::uid));
};
// Still has three fields, so the field count matches and the refusal has to come from the unknown
// name.
struct PictureWithRenamedField {
  std::string path;
  float scale = 0;
  std::array<float, 3> position{};
  static constexpr std::string_view kTypeName = "Picture";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &PictureWithRenamedField::path),
                      JsonField("scale", &PictureWithRenamedField::scale),
                      JsonField("position", &PictureWithRenamedField::position));
};
// Count and names match Picture; only the type of size changes from float to double, which the
// graph calls Single and Double.
struct PictureWithRetypedField {
  std::string path;
  double size = 0;
  std::array<float, 3> position{};
  static constexpr std::string_view kTypeName = "Picture";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &PictureWithRetypedField::path),
                      JsonField("size", &PictureWithRetypedField::size),
                      JsonField("position", &PictureWithRetypedField::position));
};
// Only the array length differs. The length is part of the type name in the graph, as in Single[3]
// against Single[4].
struct PictureWithLongerPosition {
  std::string path;
  float size = 0;
  std::array<float, 4> position{};
  static constexpr std::string_view kTypeName = "Picture";
  static constexpr auto kJsonFields =
      std::make_tuple(JsonField("path", &PictureWithLongerPosition::path),
                      JsonField("size", &PictureWithLongerPosition::size),
                      JsonField("position", &PictureWithLongerPosition::position));
};

// The bytes a graph starts with: magic, format version and the root's type name.
std::vector<std::uint8_t> Header(std::string_view rootType) {
  // The name's length takes a single byte here, which is enough for the short names used. "Page"
  // gives 3 + 1 + 1 + 4 = 9 bytes, and the format version sits at index 3.
  std::vector<std::uint8_t> bytes = {'O', 'V', 'G', 1, static_cast<std::uint8_t>(rootType.size())};
  bytes.insert(bytes.end(), rootType.begin(), rootType.end());
  return bytes;
}

// A failed load is recorded with its reason, and the default value returned then lets the caller's
// comparison run on without reading a result that is not there.
template <class T>
T RoundTrip(const T& value) {
  platform::Result<T> loaded = Serializer::LoadFromString<T>(Serializer::SaveToString(value));
  EXPECT_TRUE(loaded) << loaded.Error();
  return loaded ? std::move(loaded).Value() : T{};
}

TEST(Serializer, RecordsRoundTripEveryField) {
  EXPECT_EQ(RoundTrip(FullPage()), FullPage());
  // Empty text, empty lists and maps, and an absent nested record come back as they were.
  EXPECT_EQ(RoundTrip(Page{}), Page{});
  EXPECT_FALSE(RoundTrip(Page{}).banner.has_value());
}

TEST(Serializer, FloatingPointValuesComeBackBitForBit) {
  Page page;
  page.focus = std::numeric_limits<double>::denorm_min();
  page.cover.size = -0.0f;
  page.cover.position = {std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), 0.1f};
  // Fields are checked one by one, because NaN is unequal to itself and a comparison of whole
  // pages would fail even after an exact round trip.
  const Page loaded = RoundTrip(page);
  EXPECT_EQ(loaded.focus, page.focus);
  // The sign bit has to be tested directly, as -0.0f == 0.0f is true and equality would not notice
  // a lost sign.
  EXPECT_TRUE(std::signbit(loaded.cover.size));
  EXPECT_TRUE(std::isinf(loaded.cover.position[0]));
  EXPECT_TRUE(std::isnan(loaded.cover.position[1]));
  EXPECT_EQ(loaded.cover.position[2], 0.1f);
}

TEST(Serializer, KeyListsAndCountersRoundTrip) {
  const std::vector<std::string> keys = {"content/a/b", "", "content/c/d"};
  EXPECT_EQ(RoundTrip(keys), keys);
  EXPECT_EQ(RoundTrip(std::vector<std::string>{}), std::vector<std::string>{});
  const std::map<std::string, int> counters = {{"Hint", 0}, {"SplashPanel", 3}};
  EXPECT_EQ(RoundTrip(counters), counters);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(RoundTrip(std::map<std::string, int>{}), (std::map<std::string, int>{}));
}

TEST(Serializer, TextIsStandardPaddedBase64OfTheBytes) {
  const std::vector<std::string> keys = {"k"};
  const std::vector<std::uint8_t> bytes = Serializer::SaveToByteArray(keys);
  const std::string text = Serializer::SaveToString(keys);
  EXPECT_EQ(text, platform::EncodeBase64(bytes));
  // Padding fills the last group up to four characters, so the length is a multiple of 4 whatever
  // the number of bytes.
  EXPECT_EQ(text.size() % 4, 0u);
}

TEST(Serializer, TheFormNamesTypesAndFields) {
  const std::vector<std::uint8_t> bytes = Serializer::SaveToByteArray(FullPage());
  // Built from iterators, so NUL bytes in the graph do not end the string and find() searches all
  // of it.
  const std::string raw(bytes.begin(), bytes.end());
  for (const char* piece : {"Page", "Picture", "cover", "counters", "List<Picture>", "Single[3]",
                            "Map<String,Int32>", "List<List<Int32>>"})
    EXPECT_NE(raw.find(piece), std::string::npos) << piece;
}

// The reason is a fragment that must occur in the error, not the whole message, so wording around
// it can change without breaking the case.
struct FailureCase {
  const char* name;
  std::string text;
  const char* reason;
};

std::string Encoded(const std::vector<std::uint8_t>& bytes) {
  return platform::EncodeBase64(bytes);
}

// Each damaged graph starts from valid bytes or a valid header and breaks one thing, so that the
// reader gets as far as the check the case is meant for. The expected type is a map from string to
// int throughout.
std::vector<FailureCase> FailureCases() {
  std::vector<std::uint8_t> trailing = Serializer::SaveToByteArray(std::map<std::string, int>{});
  // The graph itself stays complete; the single extra byte must be refused and counted as "1 bytes
  // after its end".
  trailing.push_back(0);
  std::vector<std::uint8_t> hugeCount = Header("Map<String,Int32>");
  hugeCount.push_back(15);  // the Map tag
  // The length of the type name that follows: "Map<String,Int32>" has 17 characters.
  hugeCount.push_back(17);
  for (char c : std::string_view("Map<String,Int32>"))
    hugeCount.push_back(static_cast<std::uint8_t>(c));
  // Read at seven bits a byte, nine 0xFF bytes give 63 one bits and the final 0x01 adds the 64th,
  // so the count is 2^64 - 1. No entries follow, and the reader must refuse the count instead of
  // trying to allocate for it.
  for (int i = 0; i < 9; ++i) hugeCount.push_back(0xFF);
  hugeCount.push_back(0x01);
  std::vector<std::uint8_t> newerVersion =
      Serializer::SaveToByteArray(std::map<std::string, int>{});
  // Index 3 is the version byte after the three magic characters, written as 1 by this format.
  newerVersion[3] = 2;
  return {
      {"NotBase64", "not base64!", "not Base64"},
      {"EmptyText", "", "not a serialized object graph"},
      {"ForeignBytes", platform::EncodeBase64(std::string_view("{\"json\":1}")),
       "not a serialized object graph"},
      {"NewerFormat", Encoded(newerVersion), "format version 2"},
      {"OtherRootType", Serializer::SaveToString(std::vector<std::string>{"a"}),
       "holds a List<String>, not a Map<String,Int32>"},
      {"TrailingBytes", Encoded(trailing), "1 bytes after its end"},
      {"DamagedCount", Encoded(hugeCount), "announces"},
  };
}

class LoadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailure, ReportsWhyInsteadOfARecord) {
  platform::Result<std::map<std::string, int>> loaded =
      Serializer::LoadFromString<std::map<std::string, int>>(GetParam().text);
  // Stops the test here on an unexpected success, because the next line reads the error of a
  // failed result.
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.Error().find(GetParam().reason), std::string::npos) << loaded.Error();
}

// The case name becomes part of the test name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Serializer, LoadFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases load into different types, so each one stores a LoadError instance behind a common
// signature that takes the text and returns the error.
struct ChangedRecordCase {
  const char* name;
  std::function<std::string(const std::string&)> load;
  const char* reason;
};

// Returns the word "loaded" on success. It matches none of the expected reasons, so a record that
// was wrongly accepted fails the test with a readable message.
template <class T>
std::string LoadError(const std::string& text) {
  platform::Result<T> loaded = Serializer::LoadFromString<T>(text);
  return loaded ? "loaded" : loaded.Error();
}

class ChangedRecord : public ::testing::TestWithParam<ChangedRecordCase> {};

// Data stored before a record's fields changed does not restore into the new record.
TEST_P(ChangedRecord, IsRefusedWithTheFieldNamed) {
  const std::string stored = Serializer::SaveToString(Picture{"a.png", 1, {1, 2, 3}});
  const std::string error = GetParam().load(stored);
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The first four targets are also named "Picture" and get past the root's type name to the
// comparison of fields. The last, Page, is refused at the root name already.
INSTANTIATE_TEST_SUITE_P(
    Serializer, ChangedRecord,
    ::testing::Values(ChangedRecordCase{"FieldAdded", LoadError<PictureWithExtraField>,
                                        "holds 3 fields; Picture has 4"},
                      ChangedRecordCase{"FieldRenamed", LoadError<PictureWithRenamedField>,
                                        "holds the field \"size\", which Picture does not have"},
                      ChangedRecordCase{"FieldRetyped", LoadError<PictureWithRetypedField>,
                                        "size holds Single, not Double"},
                      ChangedRecordCase{"ArrayLonger", LoadError<PictureWithLongerPosition>,
                                        "holds a Single[3], not a Single[4]"},
                      ChangedRecordCase{"OtherRecord", LoadError<Page>,
                                        "holds a Picture, not a Page"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every cut of a valid graph is refused (and read without touching memory beyond the data).
TEST(Serializer, TruncatedDataIsRefusedAtEveryLength) {
  const std::vector<std::uint8_t> bytes = Serializer::SaveToByteArray(FullPage());
  // Starts at the empty input and stops one byte short of the full graph, the only length that is
  // valid.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
    EXPECT_FALSE(Serializer::LoadFromString<Page>(platform::EncodeBase64(cut))) << length;
  }
}

// Damaged bytes restore to some record or are refused with a reason, without reading past the
// data; damage to the header or the root's type name is always refused.
TEST(Serializer, DamagedBytesNeverBreakTheReader) {
  const std::vector<std::uint8_t> bytes = Serializer::SaveToByteArray(FullPage());
  const std::size_t headerLength = Header("Page").size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Flips the lowest bit, the highest bit and all bits in turn. XOR with a non-zero value
    // changes the byte in each case, so no round tests undamaged data.
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      // A fresh copy for each round keeps the damage to one byte at a time.
      std::vector<std::uint8_t> damaged = bytes;
      damaged[i] ^= flip;
      platform::Result<Page> loaded =
          Serializer::LoadFromString<Page>(platform::EncodeBase64(damaged));
      // The first 9 bytes are magic, version and root name, where a change must be refused. Later
      // bytes may be plain data, such as a character of a text, and then still load as a different
      // record.
      if (i < headerLength) {
        EXPECT_FALSE(loaded) << "byte " << i;
      }
      if (!loaded) {
        EXPECT_FALSE(loaded.Error().empty()) << "byte " << i;
      }
    }
  }
}

TEST(SerializerFiles, SaveReplacesAndLoadRestores) {
  testing_support::TemporaryFolder folder;
  const auto file = folder / "page.bin";
  ASSERT_TRUE(Serializer::SaveToFile(file, Page{}));
  // The second save must replace the first. Had it been appended, the file would start with the
  // empty page and loading would not give the full one.
  ASSERT_TRUE(Serializer::SaveToFile(file, FullPage()));
  const std::optional<Page> loaded = Serializer::LoadFromFile<Page>(file);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, FullPage());
}

TEST(SerializerFiles, MissingFileIsNoRecordWithoutALogLine) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(sink);
  testing_support::TemporaryFolder folder;
  EXPECT_FALSE(Serializer::LoadFromFile<Page>(folder / "absent.bin").has_value());
  // A first run has no file yet, so absence is an ordinary outcome and must not look like an error
  // in the log.
  EXPECT_TRUE(sink->Records().empty());
}

TEST(SerializerFiles, UnreadableContentIsNoRecordWithTheReasonLogged) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(sink);
  testing_support::TemporaryFolder folder;
  const auto file = folder / "page.bin";
  // The file holds a valid graph of another type, so reading the file works and the refusal comes
  // from the decoding step.
  ASSERT_TRUE(Serializer::SaveToFile(file, Picture{}));
  EXPECT_FALSE(Serializer::LoadFromFile<Page>(file).has_value());
  EXPECT_TRUE(sink->Contains(platform::LogLevel::Error, "holds a Picture, not a Page"));
}

TEST(SerializerFiles, UnwritableFileIsReported) {
  auto sink = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink scope(sink);
  testing_support::TemporaryFolder folder;
  // The parent folder does not exist and SaveToFile does not create it, which makes the write fail
  // without depending on file permissions.
  EXPECT_FALSE(Serializer::SaveToFile(folder / "missing-folder" / "page.bin", Page{}));
  EXPECT_FALSE(sink->Messages(platform::LogLevel::Error).empty());
}

}  // namespace
