/*
 * Checks the bundle file format by encoding lists of objects and decoding the bytes again. All
 * tests but the one for kind names start from the same four entries, which they compare, cut or
 * change. A whole file has to read back exactly, and a damaged one has to give an error.
 */
#include "content_store/bundles/bundle_format.h"

#include <gtest/gtest.h>

namespace bundles {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Tests change entries by index, so the order counts: 0 is Content, 2 is the object without data,
// 3 is notes.
std::vector<BundleEntry> SampleEntries() {
  return {{"Content", BundleObjectKind::Template, TextBytes(R"({"name": "Content"})")},
          {"clip.mp4", BundleObjectKind::Video, Bytes(300, 0x5a)},
          {"empty", BundleObjectKind::Text, {}},
          {"notes", BundleObjectKind::Text, TextBytes("hello")}};
}

Bytes Encoded(const std::vector<BundleEntry>& entries) {
  auto encoded = EncodeBundle(entries);
  EXPECT_TRUE(encoded) << encoded.Error();
  return encoded ? encoded.Value() : Bytes{};
}

// The bytes go in behind a shared pointer, so the contents can keep them alive after this function
// returns.
platform::Result<BundleContents> Decode(Bytes bytes) {
  return DecodeBundle(std::make_shared<const Bytes>(std::move(bytes)));
}

TEST(BundleFormatTest, ObjectsComeBackInOrderWithKindAndBytes) {
  const auto entries = SampleEntries();
  auto contents = Decode(Encoded(entries));
  ASSERT_TRUE(contents) << contents.Error();
  ASSERT_EQ(contents.Value().objects().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& object = contents.Value().objects()[i];
    EXPECT_EQ(object.name, entries[i].name);
    EXPECT_EQ(object.kind, entries[i].kind);
    const auto data = contents.Value().DataOf(object);
    EXPECT_EQ(Bytes(data.begin(), data.end()), entries[i].data) << object.name;
  }
  EXPECT_NE(contents.Value().Find("notes"), nullptr);
  EXPECT_EQ(contents.Value().Find("missing"), nullptr);
}

TEST(BundleFormatTest, TheSameObjectsGiveTheSameBytes) {
  EXPECT_EQ(Encoded(SampleEntries()), Encoded(SampleEntries()));
  auto changed = SampleEntries();
  changed[3].data.push_back('!');
  EXPECT_NE(Encoded(changed), Encoded(SampleEntries()));
}

// Objects are looked up by name. Entry 2 takes the name of entry 3 here, which would leave Find
// with two candidates.
TEST(BundleFormatTest, NamesMustBeUniqueAndNotEmpty) {
  auto twice = SampleEntries();
  twice[2].name = "notes";
  EXPECT_FALSE(EncodeBundle(twice));
  auto unnamed = SampleEntries();
  unnamed[0].name.clear();
  EXPECT_FALSE(EncodeBundle(unnamed));
}

TEST(BundleFormatTest, EveryTruncationIsALoadError) {
  const Bytes whole = Encoded(SampleEntries());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    auto contents = Decode(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_FALSE(contents) << "cut to " << size << " bytes";
  }
}

TEST(BundleFormatTest, GarbledBytesAnywhereAreALoadError) {
  const Bytes whole = Encoded(SampleEntries());
  for (std::size_t at = 0; at < whole.size(); ++at) {
    Bytes garbled = whole;
    // This flips a single bit. In an ASCII letter it only swaps the case, so a name would still
    // look plausible, yet the change has to be noticed.
    garbled[at] ^= 0x20;
    auto contents = Decode(std::move(garbled));
    EXPECT_FALSE(contents) << "byte " << at << " changed";
  }
  Bytes extended = whole;
  extended.push_back(0);
  EXPECT_FALSE(Decode(extended));
}

TEST(BundleFormatTest, LoadErrorsSayWhatIsWrong) {
  const Bytes whole = Encoded(SampleEntries());
  EXPECT_NE(Decode(TextBytes("<html>Not Found</html>")).Error().find("not a content bundle"),
            std::string::npos);
  Bytes truncated(whole.begin(), whole.end() - 10);
  EXPECT_NE(Decode(truncated).Error().find("truncated"), std::string::npos);
  Bytes newer = whole;
  // Byte 8 takes part in the version number. The version has to be judged before any check for
  // garbled bytes, or this file would be reported as damaged.
  newer[8] = 2;
  EXPECT_NE(Decode(newer).Error().find("version 2 is not supported"), std::string::npos);
}

TEST(BundleFormatTest, KindNamesReadBack) {
  for (auto kind : {BundleObjectKind::Template, BundleObjectKind::Texture, BundleObjectKind::Video,
                    BundleObjectKind::Audio, BundleObjectKind::Text, BundleObjectKind::Manifest})
    EXPECT_EQ(KindFromName(KindName(kind)), kind);
  // An unknown name gives no value instead of some default kind.
  EXPECT_FALSE(KindFromName("picture").has_value());
}

}  // namespace
}  // namespace bundles
