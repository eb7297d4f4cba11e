/*
 * Folds a copy byte by byte, so bytes outside A-Z, those of UTF-8 sequences included, stay as they
 * are.
 */
#include "platform/ascii_case.h"

namespace platform {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace platform
