#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text is stored as UTF-8; layout and link ranges count characters (code points).
// A byte that does not start a valid sequence decodes as U+FFFD on its own.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace engine
