/*
 * Checks EncodeBase64 and DecodeBase64 against fixed texts and against each other. The vectors pin
 * the exact encoding, the round trip covers byte values and lengths that the vectors miss, and the
 * last test pins which malformed texts are refused and what reason the error gives.
 */
#include "platform/codec/base64.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : vectors) {
    // The view stops at the first zero byte, so a vector cannot contain one; the round trip below
    // covers that value.
    EXPECT_EQ(EncodeBase64(std::string_view(plain)), encoded);
    auto decoded = DecodeBase64(encoded);
    ASSERT_TRUE(decoded) << encoded << ": " << decoded.Error();
    EXPECT_EQ(AsText(decoded.Value()), plain);
  }
}

TEST(Base64, EveryByteValueAndEveryTailLengthRoundTrips) {
  std::vector<std::uint8_t> bytes;
  // Counting down puts 0 last, so it takes part only at the full length of 256.
  for (int value = 255; value >= 0; --value) bytes.push_back(static_cast<std::uint8_t>(value));
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    std::span<const std::uint8_t> part(bytes.data(), length);
    auto decoded = DecodeBase64(EncodeBase64(part));
    ASSERT_TRUE(decoded) << "length " << length << ": " << decoded.Error();
    EXPECT_TRUE(
        std::equal(part.begin(), part.end(), decoded.Value().begin(), decoded.Value().end()));
  }
}

TEST(Base64, RefusesTextThatNoEncoderWrites) {
  // Each reason is a fragment that the error must contain. In "Zh==" the h stands for 100001, but
  // a single byte uses just its top two bits, so the leftover 0001 is refused; "Zg==" leaves 0000.
  const std::pair<std::string, const char*> cases[] = {
      {"Zg=", "length"},
      {"Zm9vY", "length"},
      {"Zm9\n", "outside the alphabet"},
      {"Zm 9", "outside the alphabet"},
      {"Zm-_", "outside the alphabet"},
      {"Zm9v\xc3\xa4==", "outside the alphabet"},
      {std::string("Zm\0v", 4), "outside the alphabet"},
      {"Z===", "more than two"},
      {"====", "more than two"},
      {"Zg==Zg==", "padding"},
      {"Z=g=", "padding"},
      {"Zh==", "set bits"},
      {"Zm9=", "set bits"},
  };
  for (const auto& [text, reason] : cases) {
    auto decoded = DecodeBase64(text);
    ASSERT_FALSE(decoded) << "\"" << text << "\" decoded";
    EXPECT_NE(decoded.Error().find(reason), std::string::npos) << text << ": " << decoded.Error();
  }
}

}  // namespace
}  // namespace platform
