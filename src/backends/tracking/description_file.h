#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/backend_only.h"
#include "platform/result.h"

namespace platform {

// The frame shared by the tracking library's description files (all numbers little-endian): an
// 8-byte magic, the format version (u32), the payload's length (u64) and its CRC-32 (u32), then
// the payload.
struct DescriptionKind {
  std::string_view magic;  // 8 characters
  std::uint32_t version;
  std::string_view noun;     // "target description", as the messages call the file
  std::string_view foreign;  // the refusal of another kind of file
};

std::vector<std::uint8_t> SealDescription(const DescriptionKind& kind,
                                          std::span<const std::uint8_t> payload);
// The payload of a file of this kind and version, or why there is none: another kind of file,
// another version, or a length or checksum that does not match.
Result<std::span<const std::uint8_t>> OpenDescription(const DescriptionKind& kind,
                                                      std::span<const std::uint8_t> file);
// "the <noun> is damaged: <what>"
std::string DamagedDescription(const DescriptionKind& kind, std::string_view what);

class ByteWriter {
 public:
  template <class T>
  void Put(T value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  void PutBytes(const std::uint8_t* data, std::size_t size) {
    out_.insert(out_.end(), data, data + size);
  }
  void PutText(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    PutBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  std::vector<std::uint8_t>& bytes() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Reads fields off a payload; every read past its end gives nothing.
class ByteReader {
 public:
  // Texts longer than this are refused: a damaged length must not ask for gigabytes.
  static constexpr std::uint32_t kMaxText = 1 << 20;

  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  std::optional<T> Get() {
    if (bytes_.size() - offset_ < sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
    offset_ += sizeof(T);
    return value;
  }
  std::optional<std::span<const std::uint8_t>> GetBytes(std::size_t size) {
    if (bytes_.size() - offset_ < size) return std::nullopt;
    auto out = bytes_.subspan(offset_, size);
    offset_ += size;
    return out;
  }
  std::optional<std::string> GetText() {
    auto size = Get<std::uint32_t>();
    if (!size || *size > kMaxText) return std::nullopt;
    auto bytes = GetBytes(*size);
    if (!bytes) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }
  bool AtEnd() const { return offset_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace platform
