#pragma once

#include <cstdint>
#include <span>

namespace bundles {

// The CRC-32 (polynomial 0xEDB88320, as zip and PNG use it) of the bytes. A bundle request may
// name the checksum its file must have; 0 there means "do not check".
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace bundles
