/*
 * Builds a WAVE file in memory: a 44-byte header followed by the samples, with every number
 * written low byte first through one helper.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// 16-bit PCM WAVE of the given samples.
inline std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples, int channels,
                                          int rate) {
  std::vector<std::uint8_t> out;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8, plus
  // the data.
  put(36 + dataSize, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  put(static_cast<std::uint32_t>(rate * channels * 2), 4);
  put(static_cast<std::uint32_t>(channels * 2), 2);
  put(16, 2);
  tag("data");
  put(dataSize, 4);
  for (std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace testing_support
