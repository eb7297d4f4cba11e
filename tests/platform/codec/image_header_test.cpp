/*
 * Checks ReadImageSize on PNG and JPEG files assembled in memory. Chunk builds the parts of a PNG,
 * Segment and Frame those of a JPEG, and operator+ joins them, so a table row can damage one part
 * of an otherwise whole file. Each row expects either a size or a refusal with a non-empty error.
 * A size counts only if the file can be followed to its end mark.
 */
#include "platform/codec/image_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The left side is taken by value, so a chain of additions grows a copy and leaves constants such
// as kStart unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Writes the high byte first: 16000 is 0x3E80 and becomes 00 00 3E 80.
Bytes Be32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
// A chunk with a placeholder checksum: the size reader does not check checksums.
Bytes Chunk(const char* type, const Bytes& data) {
  // The length counts the data alone. Length, type and checksum add 12 bytes, so an empty chunk
  // such as IEND is exactly 12 bytes long.
  return Be32(static_cast<std::uint32_t>(data.size())) + Bytes(type, type + 4) + data + Be32(0);
}
Bytes Png(std::uint32_t width, std::uint32_t height) {
  // The signature takes 8 bytes and the IHDR chunk 12 + 13 = 25, so the first 33 bytes of the
  // result end just before IDAT. The table below relies on these offsets.
  return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} +
         Chunk("IHDR", Be32(width) + Be32(height) + Bytes{8, 6, 0, 0, 0}) +
         Chunk("IDAT", {1, 2, 3}) + Chunk("IEND", {});
}
Bytes Segment(std::uint8_t marker, const Bytes& data) {
  // The stored length includes its own two bytes but not the marker, so 6 bytes of data give a
  // length of 8.
  const auto length = static_cast<unsigned>(data.size() + 2);
  return Bytes{0xFF, marker, static_cast<std::uint8_t>(length >> 8),
               static_cast<std::uint8_t>(length)} +
         data;
}
Bytes Frame(std::uint8_t marker, unsigned width, unsigned height) {
  // Height is stored before width, the reverse of the parameter order.
  return Segment(marker, {8, static_cast<std::uint8_t>(height >> 8),
                          static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                          static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
}
const Bytes kStart{0xFF, 0xD8};
const Bytes kScan = Segment(0xDA, {1, 1, 0, 0, 63, 0});
const Bytes kEnd{0xFF, 0xD9};
// Entropy-coded data: a stuffed 0xFF and a restart marker, neither of them the end.
const Bytes kData{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};

TEST(ImageHeaderTest, ReadsTheDeclaredSizeOfWholeFilesOnly) {
  const Bytes png = Png(16000, 3);
  // A reader has to step over this segment by its length; a plain search for FF D9 would find the
  // embedded one and take it for the end of the file.
  const Bytes exif =
      Segment(0xE1, Bytes{'E', 'x', 'i', 'f', 0, 0} + kStart + kEnd);  // a thumbnail's end
  const Bytes jpeg =
      kStart + exif + Segment(0xC4, {0, 1, 2}) + Frame(0xC0, 4, 16000) + kScan + kData + kEnd;
  // Cutting 12 bytes off the PNG removes IEND, and cutting 16 also removes the checksum of IDAT.
  // In the JPEG, the start marker takes 2 bytes and the E1 segment 14, so a cut at 20 falls right
  // after the marker and length of the C4 segment, whose data is then missing.
  const struct {
    const char* what;
    Bytes file;
    std::optional<ImageSize> expected;
  } cases[] = {
      {"PNG", png, ImageSize{16000, 3}},
      {"PNG with data after its end", png + Bytes{1, 2, 3}, ImageSize{16000, 3}},
      {"PNG without its end chunk", Bytes(png.begin(), png.end() - 12), std::nullopt},
      {"PNG cut in a chunk", Bytes(png.begin(), png.end() - 16), std::nullopt},
      {"PNG of width 0", Png(0, 3), std::nullopt},
      {"PNG of width 2^31", Png(0x80000000u, 3), std::nullopt},
      {"PNG whose first chunk is no header",
       Bytes(png.begin(), png.begin() + 8) + Chunk("IEND", {}), std::nullopt},
      {"PNG chunk longer than the file",
       Bytes(png.begin(), png.begin() + 33) + Be32(0xFFFFFFF0u) + Bytes{'I', 'E', 'N', 'D'} +
           Be32(0),
       std::nullopt},
      {"baseline JPEG", jpeg, ImageSize{4, 16000}},
      {"progressive JPEG with fill bytes",
       kStart + Bytes{0xFF} + Frame(0xC2, 640, 480) + kScan + kData + kEnd, ImageSize{640, 480}},
      {"JPEG without its end marker", kStart + Frame(0xC0, 4, 3) + kScan + kData, std::nullopt},
      {"JPEG whose only end is in a thumbnail", kStart + exif + Frame(0xC0, 4, 3) + kScan + kData,
       std::nullopt},
      {"JPEG cut in a segment", Bytes(jpeg.begin(), jpeg.begin() + 20), std::nullopt},
      {"JPEG without a frame header", kStart + kScan + kData + kEnd, std::nullopt},
      {"JPEG of height 0", kStart + Frame(0xC0, 4, 0) + kScan + kData + kEnd, std::nullopt},
      {"JPEG with two frame headers", kStart + Frame(0xC0, 4, 3) + Frame(0xC1, 4, 3) + kScan + kEnd,
       std::nullopt},
      {"JPEG with a short frame header", kStart + Segment(0xC0, {8, 0}) + kScan + kEnd,
       std::nullopt},
      {"JPEG segment length below 2", kStart + Bytes{0xFF, 0xE0, 0, 1} + kScan + kEnd,
       std::nullopt},
      {"JPEG with bytes between segments", kStart + Bytes{0x00, 0x00, 0x00, 0x00} + kEnd,
       std::nullopt},
      {"signature only", Bytes{0xFF, 0xD8, 0xFF}, std::nullopt},
      {"nothing", Bytes{}, std::nullopt},
      {"a GIF", Bytes{'G', 'I', 'F', '8', '9', 'a'}, std::nullopt},
  };
  for (const auto& c : cases) {
    const Result<ImageSize> size = ReadImageSize(c.file);
    if (c.expected) {
      // The assertion ends the test here on a refusal, so Value is not read from a failed result.
      ASSERT_TRUE(size) << c.what << ": " << size.Error();
      EXPECT_EQ(size.Value(), *c.expected) << c.what;
    } else {
      ASSERT_FALSE(size) << c.what;
      EXPECT_FALSE(size.Error().empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace platform
