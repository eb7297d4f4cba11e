// Target-description files (`orvanta target compile`, loaded as a target's data): the reader
// refuses damaged and foreign files with a reason, and what it accepts becomes an image target.
// The checksum is set right before reading, so that mutations get past it to the contents.
// Property: an accepted description writes back to the same bytes.
// seeds: fuzz/corpus/target_description_fuzz/*
#include <zlib.h>

#include <cstring>
#include <vector>

#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/target_description.h"
#include "fuzz_input.h"

namespace {

// Magic (8 bytes), version (u32), payload length (u64), payload CRC-32 (u32).
constexpr std::size_t kCrcAt = 8 + 4 + 8;
constexpr std::size_t kHeaderSize = kCrcAt + 4;

void SetChecksum(std::vector<std::uint8_t>& file) {
  if (file.size() < kHeaderSize) return;
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), file.data() + kHeaderSize,
                                                    static_cast<uInt>(file.size() - kHeaderSize)));
  std::memcpy(file.data() + kCrcAt, &crc, sizeof crc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  SetChecksum(file);
  auto description = platform::TargetDescription::Read(file);
  if (!description) return 0;
  fuzz::Require(description.Value().Write() == file,
                "an accepted description writes back to the same bytes");
  static const platform::OpenCvTrackingLibrary library;
  auto target = library.CreateImageTargetFromData(*platform::TrackingBuffer::CopyOf(file));
  fuzz::Require(static_cast<bool>(target), "an accepted description makes a target");
  return 0;
}
