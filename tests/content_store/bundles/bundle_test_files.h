#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content_store/bundles/bundle_format.h"

// Small bundle files for the bundle tests.
namespace bundles::test_files {

using Bytes = std::vector<std::uint8_t>;

inline Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes Bundle(const std::vector<BundleEntry>& entries) {
  auto encoded = EncodeBundle(entries);
  return encoded ? encoded.Value() : Bytes{};
}

// A bundle of one text object; different texts give different bundles.
inline Bytes TextBundle(std::string_view text) { return Bundle({{"notes", BundleObjectKind::Text, TextBytes(text)}}); }

inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// 16-bit PCM WAVE of the given samples.
inline Bytes Wav(const std::vector<std::int16_t>& samples, int channels, int rate) {
  Bytes out;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  put(36 + dataSize, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate * channels * 2), 4);
  put(static_cast<std::uint32_t>(channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataSize, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace bundles::test_files
