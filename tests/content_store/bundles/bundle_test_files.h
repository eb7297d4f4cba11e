#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/bundle_format.h"
#include "support/wave_file.h"

// Small bundle files for the bundle tests.
namespace bundles::test_files {

using Bytes = std::vector<std::uint8_t>;

inline Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Bundle(const std::vector<BundleEntry>& entries) {
  auto encoded = EncodeBundle(entries);
  return encoded ? encoded.Value() : Bytes{};
}

// A bundle of one text object; different texts give different bundles.
inline Bytes TextBundle(std::string_view text) {
  return Bundle({{"notes", BundleObjectKind::Text, TextBytes(text)}});
}

inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// 16-bit PCM WAVE of the given samples.
inline Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate) {
  return testing_support::WaveFile(samples, channels, rate);
}

}  // namespace bundles::test_files
