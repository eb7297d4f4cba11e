/*
 * Walks the chunks of a RIFF file, remembering the format and the sample bytes, then checks the
 * format and converts each sample to a float for a new clip. Conversion waits until the walk is
 * over, so the two chunks may come in either order, and a repeated chunk replaces the earlier one.
 * Failures come back as a result with a reason.
 */
#include "engine/audio/wav_reader.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace engine {
namespace {

using ClipResult = platform::Result<std::shared_ptr<AudioClip>>;

constexpr std::uint16_t kIntegerPcm = 1;
constexpr std::uint16_t kFloatPcm = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Assembles the value by shifts, so the host's byte order does not matter: bytes 44 AC 00 00 give
// 0xAC44, or 44100. The caller must have checked the bounds, and `size` may be at most 4.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
  return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

struct Format {
  std::uint16_t encoding = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

float Sample(std::span<const std::uint8_t> data, const Format& format) {
  const std::uint32_t raw = Little(data, 0, format.bits / 8);
  if (format.encoding == kFloatPcm) return std::bit_cast<float>(raw);
  switch (format.bits) {
    case 8:
      // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      return (static_cast<float>(raw) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f;
    case 24:
      // Shifting up puts the 24-bit sign into bit 31, and the signed shift down spreads it:
      // 0xFFFFFF becomes -1, not 16777215.
      return static_cast<float>(static_cast<std::int32_t>(raw << 8) >> 8) / 8388608.0f;
    default:
      return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
  }
}

}  // namespace

ClipResult ReadWav(std::string name, std::span<const std::uint8_t> file) {
  if (file.size() < 12 || !TagIs(file, 0, "RIFF") || !TagIs(file, 8, "WAVE"))
    return ClipResult::Failure("not a WAVE file");
  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const std::size_t size = Little(file, at + 4, 4);
    // The loop condition guarantees the 8 header bytes, so this subtraction cannot wrap, whereas
    // adding a huge `size` to `at` could where size_t has 32 bits.
    if (size > file.size() - at - 8) return ClipResult::Failure("truncated WAVE chunk");
    const auto chunk = file.subspan(at + 8, size);
    if (TagIs(file, at, "fmt ") && size >= 16) {
      Format f{static_cast<std::uint16_t>(Little(chunk, 0, 2)),
               static_cast<int>(Little(chunk, 2, 2)), static_cast<int>(Little(chunk, 4, 4)),
               static_cast<int>(Little(chunk, 14, 2))};
      // The extensible form keeps the actual encoding in the first two bytes of its subformat, at
      // offset 24. A chunk too short for that keeps 0xFFFE and is refused below.
      if (f.encoding == kExtensible && size >= 26)
        f.encoding = static_cast<std::uint16_t>(Little(chunk, 24, 2));
      format = f;
    } else if (TagIs(file, at, "data")) {
      data = chunk;
    }
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if (!format) return ClipResult::Failure("WAVE file without a format chunk");
  const bool integer =
      format->encoding == kIntegerPcm &&
      (format->bits == 8 || format->bits == 16 || format->bits == 24 || format->bits == 32);
  const bool floating = format->encoding == kFloatPcm && format->bits == 32;
  if (!integer && !floating)
    return ClipResult::Failure("WAVE encoding " + std::to_string(format->encoding) + " with " +
                               std::to_string(format->bits) + " bits is not supported");
  // Zero channels would divide by zero below, and a rate too large for int has turned negative by
  // now.
  if (format->channels <= 0 || format->rate <= 0)
    return ClipResult::Failure("WAVE file without channels or rate");

  const std::size_t sampleSize = static_cast<std::size_t>(format->bits / 8);
  // Whole frames only: 10 bytes of 16-bit stereo make 2 frames, and the last 2 bytes are dropped.
  const std::size_t frames = data.size() / (sampleSize * format->channels);
  if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return ClipResult::Failure("WAVE file too long");
  std::vector<float> samples(frames * format->channels);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = Sample(data.subspan(i * sampleSize, sampleSize), *format);

  auto clip = engine::AudioClip::Create(std::move(name), static_cast<int>(frames), format->channels,
                                        format->rate);
  if (!clip || !clip->SetData(samples, 0)) return ClipResult::Failure("the clip could not be made");
  return ClipResult::Success(std::move(clip));
}

}  // namespace engine
