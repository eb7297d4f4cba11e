/*
 * Checks the CRC-32 against known values, computed in one go and in pieces.
 */
#include "platform/checksum.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform {
namespace {

std::uint32_t Of(std::string_view text) {
  return Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(Checksum, IsTheCrc32ThatZipAndPngUse) {
  EXPECT_EQ(Of(""), 0u);
  EXPECT_EQ(Of("123456789"), 0xCBF43926u);  // the standard check value
  EXPECT_EQ(Of("IEND"), 0xAE426082u);       // every PNG's last chunk
}

TEST(Checksum, BytesInPiecesGiveTheCrcOfTheWhole) {
  const std::string_view text = "123456789";
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // The second argument is the CRC of the bytes before: "1234" is summed first and its result
  // carried into "56789".
  EXPECT_EQ(Crc32(bytes.subspan(4), Crc32(bytes.first(4))), 0xCBF43926u);
}

}  // namespace
}  // namespace platform
