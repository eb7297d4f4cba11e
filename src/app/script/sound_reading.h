#pragma once

#include <span>

namespace app {

// What a run script hears: the level (RMS) of the first channel of interleaved samples, and its
// frequency from the rises through zero (0 when there are fewer than two).
struct SoundReading {
  double level = 0.0;
  double frequency = 0.0;
};

SoundReading ReadSound(std::span<const float> samples, int channels, int sampleRate);

// The amplitude of the component at `hz` in the first channel (a sine of amplitude A reads about
// A), however loud the rest is: one bin of the transform under a Hann window (Goertzel's
// recurrence).
double ToneAmplitude(std::span<const float> samples, int channels, int sampleRate, double hz);

}  // namespace app
