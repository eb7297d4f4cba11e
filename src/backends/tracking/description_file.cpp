/*
 * Wraps a payload in a header with its kind, version, length and checksum, and takes it out again.
 * SealDescription and OpenDescription go through the same fields in the same order, so a change to
 * one needs the same change in the other and in kHeaderSize.
 */
#include "backends/tracking/description_file.h"

#include <bit>

#include "platform/checksum.h"

namespace platform {
namespace {

constexpr std::size_t kMagicSize = 8;
// Magic, version, length and checksum: 8 + 4 + 8 + 4 = 24 bytes. The fields are written one by
// one, so there is no padding between them.
constexpr std::size_t kHeaderSize = kMagicSize + 4 + 8 + 4;

static_assert(std::endian::native == std::endian::little,
              "the description formats are written as the host lays them out");

}  // namespace

std::string DamagedDescription(const DescriptionKind& kind, std::string_view what) {
  return "the " + std::string(kind.noun) + " is damaged: " + std::string(what);
}

std::vector<std::uint8_t> SealDescription(const DescriptionKind& kind,
                                          std::span<const std::uint8_t> payload) {
  ByteWriter file;
  // Copies exactly kMagicSize bytes whatever the view's length, so a kind's magic must have at
  // least 8 characters.
  file.PutBytes(reinterpret_cast<const std::uint8_t*>(kind.magic.data()), kMagicSize);
  file.Put(kind.version);
  // The cast fixes the field at 8 bytes, whatever the width of size_t.
  file.Put(static_cast<std::uint64_t>(payload.size()));
  file.Put(platform::Crc32(payload));
  file.PutBytes(payload.data(), payload.size());
  return std::move(file.bytes());
}

Result<std::span<const std::uint8_t>> OpenDescription(const DescriptionKind& kind,
                                                      std::span<const std::uint8_t> file) {
  using R = Result<std::span<const std::uint8_t>>;
  // The size is tested first to keep memcmp inside the file; anything shorter than the magic
  // counts as foreign.
  if (file.size() < kMagicSize || std::memcmp(file.data(), kind.magic.data(), kMagicSize) != 0)
    return R::Failure(std::string(kind.foreign));
  ByteReader header(file.subspan(kMagicSize));
  auto version = header.Get<std::uint32_t>();
  auto length = header.Get<std::uint64_t>();
  auto crc = header.Get<std::uint32_t>();
  if (!crc) return R::Failure(DamagedDescription(kind, "its header is cut short"));
  // Compared before length and checksum, so that a file of another version is reported as such and
  // not as damaged.
  if (*version != kind.version)
    return R::Failure("the " + std::string(kind.noun) + " has format version " +
                      std::to_string(*version) + "; this build reads version " +
                      std::to_string(kind.version));
  const auto payload = file.subspan(kHeaderSize);
  if (*length != payload.size())
    return R::Failure(DamagedDescription(kind, "it should hold " + std::to_string(*length) +
                                                   " bytes after its header, not " +
                                                   std::to_string(payload.size())));
  if (platform::Crc32(payload) != *crc)
    return R::Failure(DamagedDescription(kind, "its checksum does not match"));
  // A view into `file`, not a copy: the caller must keep the file's bytes alive while using it.
  return R::Success(payload);
}

}  // namespace platform
