#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

// Sets a tracking description file's payload checksum right, so that mutations get past it to
// the contents. The frame: magic (8 bytes), version (u32), payload length (u64), payload CRC-32
// (u32), payload.
inline void SetDescriptionChecksum(std::vector<std::uint8_t>& file) {
  constexpr std::size_t kCrcAt = 8 + 4 + 8;
  constexpr std::size_t kHeaderSize = kCrcAt + 4;
  if (file.size() < kHeaderSize) return;
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), file.data() + kHeaderSize,
                                                    static_cast<uInt>(file.size() - kHeaderSize)));
  std::memcpy(file.data() + kCrcAt, &crc, sizeof crc);
}

}  // namespace fuzz
