#pragma once

#include <string>
#include <string_view>

namespace platform {

// Case folding for the ASCII names the application compares (file names, language codes,
// header names, markup tags, URL schemes): letters A-Z only, whatever the process locale is.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text);

}  // namespace platform
