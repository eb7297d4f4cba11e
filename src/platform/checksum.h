#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The CRC-32 (polynomial 0xEDB88320, as zip and PNG use it) of the bytes, through zlib.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace platform
