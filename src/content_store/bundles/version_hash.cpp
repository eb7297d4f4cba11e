/*
 * Computes the 128-bit version value from bytes and converts it to and from its hexadecimal text.
 * Of runs two 64-bit lanes that feed each other, so each half of the result depends on both. These
 * values serve to compare bundle versions, so changing a constant, a rotation or the order of
 * steps would give unchanged content a different version.
 */
#include "content_store/bundles/version_hash.h"

namespace bundles {
namespace {

// A 128-bit mix in the manner of the well-tried 64-bit multiply-rotate hashes: two lanes take
// 16 bytes a round, then the tail and the length, then a final avalanche of each lane.
constexpr std::uint64_t kFirstFactor = 0x87c37b91114253d5ULL;
constexpr std::uint64_t kSecondFactor = 0x4cf5ad432745937fULL;

// The bit count must be from 1 to 63, since 0 would shift right by the full 64 bits, which is
// undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t x, int bits) {
  return (x << bits) | (x >> (64 - bits));
}

constexpr std::uint64_t Avalanche(std::uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdULL;
  k ^= k >> 33;
  k *= 0xc4ceb9fe1a85ec53ULL;
  k ^= k >> 33;
  return k;
}

// Builds the number byte by byte, so the result is the same whatever the machine's byte order: the
// bytes 01 02 give 0x0201. The count may be at most 8; zero gives 0.
std::uint64_t ReadLittleEndian(const std::uint8_t* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

std::uint64_t MixFirst(std::uint64_t k) { return RotateLeft(k * kFirstFactor, 31) * kSecondFactor; }
std::uint64_t MixSecond(std::uint64_t k) {
  return RotateLeft(k * kSecondFactor, 33) * kFirstFactor;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Empty input leaves both lanes at zero through every step, so its hash is the all-zero value that
// isValid reports as no version.
VersionHash VersionHash::Of(std::span<const std::uint8_t> bytes) {
  std::uint64_t h1 = 0;
  std::uint64_t h2 = 0;
  const std::size_t blocks = bytes.size() / 16;
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::uint8_t* block = bytes.data() + i * 16;
    h1 ^= MixFirst(ReadLittleEndian(block, 8));
    h1 = (RotateLeft(h1, 27) + h2) * 5 + 0x52dce729;
    h2 ^= MixSecond(ReadLittleEndian(block + 8, 8));
    h2 = (RotateLeft(h2, 31) + h1) * 5 + 0x38495ab5;
  }
  // The 0 to 15 bytes left over. With 27 bytes there is one block and a rest of 11: the first 8 go
  // to h1 and the last 3 to h2. With a rest of 8 or less h2 takes none.
  const std::uint8_t* tail = bytes.data() + blocks * 16;
  const std::size_t rest = bytes.size() % 16;
  if (rest > 8) h2 ^= MixSecond(ReadLittleEndian(tail + 8, rest - 8));
  if (rest > 0) h1 ^= MixFirst(ReadLittleEndian(tail, rest > 8 ? 8 : rest));

  // Missing tail bytes count as zeros, so the length is mixed in to tell inputs apart that differ
  // only in trailing zero bytes.
  h1 ^= bytes.size();
  h2 ^= bytes.size();
  h1 += h2;
  h2 += h1;
  h1 = Avalanche(h1);
  h2 = Avalanche(h2);
  h1 += h2;
  h2 += h1;
  return {h1, h2};
}

std::optional<VersionHash> VersionHash::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  std::uint64_t halves[2] = {0, 0};
  for (std::size_t i = 0; i < 32; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    // The first 16 digits fill the high half and the others the low half. Each digit moves the
    // earlier ones up by four bits, so "1f" at the end of a half gives 0x1f.
    halves[i / 16] = (halves[i / 16] << 4) | static_cast<std::uint64_t>(digit);
  }
  return VersionHash(halves[0], halves[1]);
}

std::string VersionHash::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(32, '0');
  // Takes the digits from the lowest up and places them from the right, at 15 and 31 for i = 0.
  // Leading zeros stay, so the text has the 32 digits Parse demands.
  for (int i = 0; i < 16; ++i) {
    text[15 - i] = kDigits[(high_ >> (4 * i)) & 0xf];
    text[31 - i] = kDigits[(low_ >> (4 * i)) & 0xf];
  }
  return text;
}

}  // namespace bundles
