/*
 * Converts between bytes and Base64 text by regrouping bits: three bytes of 8 bits become four
 * symbols of 6. The encoder handles full groups first and then pads a remainder of one or two
 * bytes. The decoder settles length and padding before it reads symbols through a reverse table
 * built at compile time, and refuses bad input with a reason instead of skipping it.
 */
#include "platform/codec/base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Symbol values end at 63, so this cannot be mistaken for one.
constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

using DecodeResult = Result<std::vector<std::uint8_t>>;

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    // Takes the 24 bits from the top, six at a time: "Man" splits into 19, 22, 5 and 46, which is
    // "TWFu".
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(group >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. A lone "M" (0x4D) gives the symbols 19 and 16, then
    // two pads: "TQ==".
    std::uint32_t group = bytes[i] << 16;
    if (rest == 2) group |= bytes[i + 1] << 8;
    text += kAlphabet[(group >> 18) & 0x3F];
    text += kAlphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::string EncodeBase64(std::string_view bytes) {
  return EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

DecodeResult DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0)
    return DecodeResult::Failure("Base64 text has a length of " + std::to_string(text.size()) +
                                 ", not a multiple of 4");
  // Counting stops at three, which is enough to tell excess padding from the one or two allowed.
  std::size_t padding = 0;
  while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') ++padding;
  if (padding > 2) return DecodeResult::Failure("Base64 text ends in more than two \"=\"");

  const std::size_t symbols = text.size() - padding;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(symbols * 3 / 4);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (std::size_t i = 0; i < symbols; ++i) {
    // The cast keeps the index within 0 to 255 where char is signed.
    std::uint8_t value = kDecodeTable[static_cast<unsigned char>(text[i])];
    if (value == kNotInAlphabet) {
      const std::string what =
          text[i] == '=' ? "padding \"=\" before the end" : "a character outside the alphabet";
      return DecodeResult::Failure("Base64 text has " + what + " at position " + std::to_string(i));
    }
    // At most 6 bits are left over from earlier symbols, so no more than 12 are in use here.
    accumulator = (accumulator << 6) | value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(accumulator >> bits));
      // Drops the bits already written out, so that after the loop only the unused ones remain for
      // the check below. "TR==" leaves 0001 and is refused, while "TQ==" leaves 0000.
      accumulator &= (1u << bits) - 1;
    }
  }
  // Padding leaves 2 or 4 bits of the last symbol unused; an encoder always writes them as zero.
  if (accumulator != 0)
    return DecodeResult::Failure("Base64 text has set bits after its last byte");
  // Empty text arrives here too and decodes to no bytes.
  return DecodeResult::Success(std::move(bytes));
}

}  // namespace platform
