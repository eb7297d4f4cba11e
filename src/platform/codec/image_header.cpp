#include "platform/codec/image_header.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform {
namespace {

using SizeResult = Result<ImageSize>;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}
unsigned BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (unsigned{bytes[at]} << 8) | unsigned{bytes[at + 1]};
}

bool TypeIs(std::span<const std::uint8_t> file, std::size_t at, const char (&type)[5]) {
  return std::equal(type, type + 4, file.begin() + static_cast<std::ptrdiff_t>(at));
}

// PNG: signature, then chunks of length, type, data and checksum; the first is the header
// (width and height as 31-bit numbers), the last the end chunk.
SizeResult ReadPng(std::span<const std::uint8_t> file) {
  constexpr std::size_t kChunkOverhead = 12;
  std::size_t at = kPngSignature.size();
  if (file.size() < at + kChunkOverhead + 13 || !TypeIs(file, at + 4, "IHDR") ||
      BigEndian32(file, at) != 13)
    return SizeResult::Failure("The PNG image has no header");
  const std::uint32_t width = BigEndian32(file, at + 8);
  const std::uint32_t height = BigEndian32(file, at + 12);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return SizeResult::Failure("The PNG image declares an impossible size");
  while (at + kChunkOverhead <= file.size()) {
    const std::uint32_t length = BigEndian32(file, at);
    if (length > file.size() - at - kChunkOverhead) break;
    if (TypeIs(file, at + 4, "IEND"))
      return SizeResult::Success({static_cast<int>(width), static_cast<int>(height)});
    at += kChunkOverhead + length;
  }
  return SizeResult::Failure("The PNG image is truncated");
}

bool IsFrameHeader(std::uint8_t marker) {
  // Start-of-frame markers; C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning)
  // share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: segments of marker and length up to the first scan; the frame header among them gives
// the size; the entropy-coded data after the scan header ends with the end-of-image marker
// (inside the data a 0xFF byte is always followed by 0x00 or a restart marker).
SizeResult ReadJpeg(std::span<const std::uint8_t> file) {
  std::size_t at = 2;
  ImageSize size;
  while (true) {
    while (at < file.size() && file[at] == 0xFF && at + 1 < file.size() && file[at + 1] == 0xFF)
      ++at;
    if (at + 4 > file.size()) return SizeResult::Failure("The JPEG image is truncated");
    if (file[at] != 0xFF) return SizeResult::Failure("The JPEG image is damaged");
    const std::uint8_t marker = file[at + 1];
    const unsigned length = BigEndian16(file, at + 2);
    if (marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01 || length < 2)
      return SizeResult::Failure("The JPEG image is damaged");
    if (at + 2 + length > file.size()) return SizeResult::Failure("The JPEG image is truncated");
    if (IsFrameHeader(marker)) {
      if (length < 7 || size.width)
        return SizeResult::Failure("The JPEG image has a damaged frame header");
      size = {static_cast<int>(BigEndian16(file, at + 7)),
              static_cast<int>(BigEndian16(file, at + 5))};
    }
    at += 2 + length;
    if (marker == 0xDA) break;
  }
  if (size.width == 0 || size.height == 0)
    return SizeResult::Failure("The JPEG image declares no size before its data");
  for (; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] == 0xD9) return SizeResult::Success(size);
  return SizeResult::Failure("The JPEG image is truncated");
}

}  // namespace

Result<ImageSize> ReadImageSize(std::span<const std::uint8_t> file) {
  if (file.size() >= kPngSignature.size() &&
      std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin()))
    return ReadPng(file);
  if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF)
    return ReadJpeg(file);
  return SizeResult::Failure("The data is not a PNG or JPEG image");
}

}  // namespace platform
