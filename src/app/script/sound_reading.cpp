/*
 * Measures sound in interleaved samples, reading only the first channel by stepping `channels`
 * samples at a time. ReadSound works on the waveform itself, while ToneAmplitude filters for one
 * given frequency. Both return zeros when there is no full frame or the channel count or rate is
 * below 1.
 */
#include "app/script/sound_reading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace app {

SoundReading ReadSound(std::span<const float> samples, int channels, int sampleRate) {
  SoundReading reading;
  if (channels < 1 || sampleRate < 1) return reading;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  if (frames == 0) return reading;
  double squares = 0.0;
  for (std::size_t i = 0; i < frames; ++i) squares += samples[i * channels] * samples[i * channels];
  reading.level = std::sqrt(squares / static_cast<double>(frames));
  // A rise counts once the signal crosses a tenth of its level, so that noise around zero does
  // not count twice.
  const double margin = 0.1 * reading.level;
  // A rise must be armed by a value under -margin, so a signal that starts above zero does not
  // count its start.
  bool below = false;
  int rises = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = samples[i * channels];
    if (value < -margin) {
      below = true;
    } else if (below && value > margin) {
      below = false;
      if (rises++ == 0) first = i;
      last = i;
    }
  }
  // Between the first and last of n rises lie n - 1 periods: rises at frames 100, 200 and 300 at
  // 48000 Hz give 2 * 48000 / 200 = 480 Hz.
  if (rises >= 2)
    reading.frequency =
        (rises - 1) * static_cast<double>(sampleRate) / static_cast<double>(last - first);
  return reading;
}

double ToneAmplitude(std::span<const float> samples, int channels, int sampleRate, double hz) {
  if (channels < 1 || sampleRate < 1) return 0.0;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  if (frames < 2) return 0.0;
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / sampleRate);
  double previous = 0.0, beforePrevious = 0.0, windowSum = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                               static_cast<double>(frames - 1));
    windowSum += window;
    const double next = window * samples[i * channels] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = next;
  }
  // Rounding can push this slightly below zero, hence the max before the root.
  const double power = previous * previous + beforePrevious * beforePrevious -
                       coefficient * previous * beforePrevious;
  return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

}  // namespace app
