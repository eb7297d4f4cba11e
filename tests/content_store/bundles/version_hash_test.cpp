/*
 * Checks a 128-bit version value made of two 64-bit halves: its text form, which value means no
 * version, and the hash made from bytes. The hash test collects text forms in a set, where a
 * repeated hash makes the insert fail.
 */
#include "content_store/bundles/version_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace bundles {
namespace {

TEST(VersionHashTest, TextFormReadsBackToTheSameValue) {
  // The fixed seed gives the same 100 values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::vector<VersionHash> values = {
      {0, 1}, {1, 0}, {~0ULL, ~0ULL}, {0x0123456789abcdefULL, 0xfedcba9876543210ULL}};
  for (int i = 0; i < 100; ++i) values.emplace_back(random(), random());
  for (const VersionHash& value : values) {
    const std::string text = value.ToString();
    // Each half takes 16 hex digits with leading zeros, so {0, 1} becomes 31 zeros and a 1.
    ASSERT_EQ(text.size(), 32u);
    EXPECT_EQ(VersionHash::Parse(text), value) << text;
  }
  EXPECT_EQ(VersionHash(0x0123456789abcdefULL, 0xfedcba9876543210ULL).ToString(),
            "0123456789abcdeffedcba9876543210");
}

TEST(VersionHashTest, ReadsEitherCaseAndRefusesEverythingElse) {
  EXPECT_EQ(VersionHash::Parse("0123456789ABCDEFFEDCBA9876543210"),
            VersionHash(0x0123456789abcdefULL, 0xfedcba9876543210ULL));
  // The last three have the right length, so counting characters is not enough. Number readers
  // such as strtoull would accept the space and the 0x.
  for (const char* bad : {"", "0123456789abcdeffedcba987654321",
                          "0123456789abcdeffedcba98765432100", "0123456789abcdeffedcba987654321g",
                          " 123456789abcdeffedcba9876543210", "0x23456789abcdeffedcba9876543210"}) {
    EXPECT_FALSE(VersionHash::Parse(bad).has_value()) << '"' << bad << '"';
  }
}

TEST(VersionHashTest, ZeroIsNoVersion) {
  EXPECT_FALSE(VersionHash().isValid());
  EXPECT_TRUE(VersionHash(0, 1).isValid());
}

TEST(VersionHashTest, EveryChangeOfTheBytesGivesANewHash) {
  std::vector<std::uint8_t> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  const VersionHash original = VersionHash::Of(bytes);
  EXPECT_EQ(VersionHash::Of(bytes), original);

  // One original, 100 single-bit changes and 41 runs of zeros make 142 hashes, all different.
  std::set<std::string> seen = {original.ToString()};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto changed = bytes;
    changed[i] ^= 1;
    EXPECT_TRUE(seen.insert(VersionHash::Of(changed).ToString()).second) << "byte " << i;
  }
  // Lengths count, also for runs of zeros that differ only in length (every block and tail size).
  for (std::size_t n = 0; n <= 40; ++n)
    EXPECT_TRUE(seen.insert(VersionHash::Of(std::vector<std::uint8_t>(n, 0)).ToString()).second)
        << n;
}

}  // namespace
}  // namespace bundles
