#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// Base64 with the standard alphabet and "=" padding.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);
std::string EncodeBase64(std::string_view bytes);

// Strict: the text must be exactly what EncodeBase64 produces for some bytes. A length that is
// not a multiple of 4, a character outside the alphabet (white space included), misplaced or
// excess padding, or set bits after the last whole byte are refused with a reason.
Result<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace platform
