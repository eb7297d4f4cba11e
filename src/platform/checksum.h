#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The CRC-32 (polynomial 0xEDB88320, as zip and PNG use it) of the bytes, through zlib. Bytes
// that come in pieces continue the CRC of the pieces before (`previous`).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

}  // namespace platform
