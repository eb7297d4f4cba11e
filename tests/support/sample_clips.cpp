/*
 * Makes sample media on first use and measures what a decoder or renderer gives back. Clips are
 * written into one shared temporary folder and their paths are cached for the rest of the process.
 * The readers do the reverse: they recover a frame's number from its black and white blocks, or a
 * tone's level and frequency from its samples, so a test can compare them with the constants the
 * clips were made from.
 */
#include "support/sample_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "backends/media/frame_number_code.h"
#include "backends/media/media_file_writer.h"
#include "backends/media/numbered_clip.h"
#include "support/temporary_folder.h"

namespace testing_support {
namespace {

// Runs `make` once per name and remembers the path even when it fails. A failure is reported to
// the running test once; later callers get the same path without a new attempt.
std::filesystem::path Made(
    const std::string& name,
    const std::function<platform::Result<bool>(const std::filesystem::path&)>& make) {
  static std::map<std::string, std::filesystem::path> made;
  if (auto found = made.find(name); found != made.end()) return found->second;
  const std::filesystem::path file = SampleClips::folder() / name;
  if (auto written = make(file); !written)
    ADD_FAILURE() << "cannot make " << name << ": " << written.Error();
  return made[name] = file;
}

}  // namespace

const std::filesystem::path& SampleClips::folder() {
  static const auto folder = std::make_unique<TemporaryFolder>();
  return folder->path();
}

const std::filesystem::path& SampleClips::Video() {
  static const auto file = Made("numbered.mp4", [](const std::filesystem::path& path) {
    return platform::WriteNumberedClip(path, {.width = 128,
                                              .height = 96,
                                              .framesPerSecond = kFramesPerSecond,
                                              .frameCount = kFrameCount,
                                              .toneFrequency = kTone});
  });
  return file;
}

const std::filesystem::path& SampleClips::SilentVideo() {
  static const auto file = Made("silent.mp4", [](const std::filesystem::path& path) {
    return platform::WriteNumberedClip(path, {.width = 128,
                                              .height = 96,
                                              .framesPerSecond = kFramesPerSecond,
                                              .frameCount = kFrameCount,
                                              .toneFrequency = 0.0});
  });
  return file;
}

const std::filesystem::path& SampleClips::Tone(const char* extension) {
  static std::map<std::string, std::filesystem::path> files;
  // The key is a std::string, so equal extensions share an entry whatever pointer is passed. An
  // empty path marks a new entry, and map references stay valid as other extensions are added.
  auto& file = files[extension];
  if (file.empty()) {
    file =
        Made(std::string("tone") + extension,
             [](const std::filesystem::path& path) -> platform::Result<bool> {
               auto writer =
                   platform::MediaFileWriter::Create(path, {.sampleRate = 44'100, .channels = 1});
               if (!writer) return platform::Result<bool>::Failure(writer.Error());
               if (auto added = writer.Value()->AddSound(platform::Tone(kTone, 0.5, 44'100, 1.0));
                   !added)
                 return added;
               return writer.Value()->Finish();
             });
  }
  return file;
}

namespace {

// The number whose bits the blocks show; `level(x, rowFromTop)` is a pixel's brightness 0..255.
template <typename Level>
int ReadBlocks(int width, int height, Level level) {
  // Bit 0 is the lowest: white blocks at bits 0, 2 and 3 and black ones elsewhere give 1 + 4 + 8 =
  // 13.
  int number = 0;
  for (int bit = 0; bit < platform::FrameNumberCode::kBits; ++bit) {
    const cv::Rect block = platform::FrameNumberCode::Block(bit, width, height);
    // Samples the middle of the block, away from edges that scaling or lossy coding blurs.
    const int brightness = level(block.x + block.width / 2, block.y + block.height / 2);
    // The limits leave room for limited-range luma, where white is 235 and black 16, as well as
    // for 255 and 0. A value from 56 to 200 makes the whole number unreadable.
    if (brightness > 200)
      number |= 1 << bit;
    else if (brightness > 55)
      return -1;
  }
  return number;
}

}  // namespace

int ReadFrameNumber(std::span<const engine::Color32> pixels, int width, int height) {
  if (pixels.size() != static_cast<std::size_t>(width) * height) return -1;
  return ReadBlocks(width, height, [&](int x, int rowFromTop) {
    // The pixels start with the bottom row, so the row is flipped: at 128 × 96, row 0 from the top
    // begins at index 95 * 128 = 12160.
    const engine::Color32 pixel =
        pixels[static_cast<std::size_t>(height - 1 - rowFromTop) * width + x];
    return (pixel.r + pixel.g + pixel.b) / 3;
  });
}

int ReadFrameNumber(const platform::YuvPlanes& picture) {
  if (!picture.complete()) return -1;
  return ReadBlocks(picture.width, picture.height, [&](int x, int rowFromTop) {
    // Luma rows run from the top and are indexed by the width alone, with no padding between them.
    return static_cast<int>(picture.y[static_cast<std::size_t>(rowFromTop) * picture.width + x]);
  });
}

ToneReading ReadTone(std::span<const float> samples, int channels, int channel, int sampleRate) {
  ToneReading reading;
  // channels must be above zero and channel below it. Samples after the last whole frame are
  // ignored.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  if (frames < 2) return reading;
  double squares = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = samples[i * channels + channel];
    squares += value * value;
  }
  reading.rms = std::sqrt(squares / static_cast<double>(frames));
  // Rises through zero, with a margin of a tenth of the level so that coding noise around a
  // crossing does not count twice.
  const double margin = 0.1 * reading.rms;
  // A rise counts only after the signal has been below -margin, so a start in the positive half is
  // no rise. In pure silence the margin is 0 and nothing is counted.
  bool below = false;
  int rises = 0;
  std::size_t firstRise = 0;
  std::size_t lastRise = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = samples[i * channels + channel];
    if (value < -margin)
      below = true;
    else if (below && value > margin) {
      below = false;
      if (rises++ == 0) firstRise = i;
      lastRise = i;
    }
  }
  // n rises enclose n - 1 periods: 5 rises from frame 100 to frame 500 at 44100 Hz give 4 * 44100
  // / 400 = 441 Hz. With fewer than two, the frequency stays 0.
  if (rises > 1)
    reading.frequency =
        (rises - 1) * static_cast<double>(sampleRate) / static_cast<double>(lastRise - firstRise);
  return reading;
}

}  // namespace testing_support
