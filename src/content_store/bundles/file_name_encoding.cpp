/*
 * Encodes a name byte by byte; since "%" is itself encoded, a "%" in the result always starts an
 * escape and names cannot collide.
 */
#include "content_store/bundles/file_name_encoding.h"

namespace bundles {

std::string EncodeFileName(std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up do not give a negative digit index.
    const auto c = static_cast<unsigned char>(name[i]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || (c == '.' && i > 0);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first: "/" is 0x2F and becomes "%2F".
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
  }
  return out;
}

}  // namespace bundles
