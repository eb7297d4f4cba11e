#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bundles {

// The version of a content bundle: a 128-bit value. Its text form is 32 lower-case hexadecimal
// digits, the high half first; reading the text back (either case) gives the same value. The
// packer computes it from the bundle's bytes, so a bundle whose content changed gets a new one.
class VersionHash {
 public:
  constexpr VersionHash() = default;
  constexpr VersionHash(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

  // The hash of these bytes (a 128-bit mix of every byte; not meant to resist forgery).
  static VersionHash Of(std::span<const std::uint8_t> bytes);
  // Nothing unless the text is exactly 32 hexadecimal digits.
  static std::optional<VersionHash> Parse(std::string_view text);

  std::string ToString() const;
  // The all-zero value stands for "no version".
  constexpr bool isValid() const { return high_ != 0 || low_ != 0; }
  constexpr std::uint64_t high() const { return high_; }
  constexpr std::uint64_t low() const { return low_; }

  friend constexpr bool operator==(const VersionHash&, const VersionHash&) = default;

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

}  // namespace bundles
