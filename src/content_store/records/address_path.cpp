/*
 * Percent-encodes a path byte by byte, leaving alone the characters an address path may hold and
 * escapes that are already there. For example, "my cover#1.jpg" becomes "my%20cover%231.jpg". A
 * "?" is encoded too, so the input must be a path without a query.
 */
#include "content_store/records/address_path.h"

#include <cctype>

namespace Orvanta::SceneManagement {
namespace {

// The unreserved characters, the sub-delimiters, ":" and "@", and the segment separator.
bool KeptAsIs(unsigned char c) {
  // The character comes as unsigned char because isalnum is undefined for negative values, which
  // bytes above 0x7F can have as plain char.
  if (std::isalnum(c)) return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

bool IsEncodedByte(std::string_view rest) {
  return rest.size() >= 3 && rest[0] == '%' && std::isxdigit(static_cast<unsigned char>(rest[1])) &&
         std::isxdigit(static_cast<unsigned char>(rest[2]));
}

}  // namespace

std::string EncodeAddressPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    // For an existing escape only the "%" is added here; its two digits follow in the next rounds
    // as ordinary characters. A stray "%" is encoded, so "50%" becomes "50%25", and a second pass
    // keeps that.
    if (KeptAsIs(c) || IsEncodedByte(path.substr(i))) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return encoded;
}

bool NeedsAddressEncoding(std::string_view path) { return EncodeAddressPath(path) != path; }

}  // namespace Orvanta::SceneManagement
