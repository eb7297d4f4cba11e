#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/math/color.h"
#include "platform/graphics/yuv_planes.h"

namespace testing_support {

// Media files made once per test run (numbered frames, 440 Hz tone; backends/media/numbered_clip.h)
// in a folder removed at exit.
struct SampleClips {
  static constexpr int kFramesPerSecond = 16;  // frame times are exact binary fractions
  static constexpr int kFrameCount = 24;       // 1.5 s
  static constexpr double kTone = 440.0;

  // 128 × 96 H.264 video with an AAC tone in MP4, index first.
  static const std::filesystem::path& Video();
  // The same picture size without sound.
  static const std::filesystem::path& SilentVideo();
  // One second of the tone at half of full scale, mono 44.1 kHz, in the container of `extension`
  // (".wav", ".mp3", ".ogg", ".m4a").
  static const std::filesystem::path& Tone(const char* extension);
  static const std::filesystem::path& folder();
};

// The number a sample clip's frame shows in its block code, from bottom-up RGBA pixels; -1 when
// a block is neither clearly white nor clearly black.
int ReadFrameNumber(std::span<const engine::Color32> pixels, int width, int height);
// The same from a decoded picture's luma (black and white blocks read alike in either range).
int ReadFrameNumber(const platform::YuvPlanes& picture);

// Frequency (by zero crossings) and RMS level of one channel of interleaved samples.
struct ToneReading {
  double frequency = 0.0;
  double rms = 0.0;
};
ToneReading ReadTone(std::span<const float> samples, int channels, int channel, int sampleRate);

}  // namespace testing_support
