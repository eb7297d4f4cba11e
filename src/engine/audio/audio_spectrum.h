#pragma once

#include <array>
#include <vector>

#include "engine/engine_system.h"

namespace engine {

class AudioSystem;
class Engine;

// The listener's sound split into frequency bands, every frame. At the poll phase, after the
// audio system has mixed, the newest `kWindow` samples of the mix (down-mixed to mono) are
// transformed through the platform's spectrum transform under a Blackman window. A band's level
// is its strongest component on a decibel scale: -60 dB of full scale and below read 0, a
// full-scale sine reads 1 (the sample tones, at half scale, read about 0.9). The smoothed level
// follows a rise at once and falls like a dropped weight: from where it was, by
// kFallAcceleration * t^2 / 2 after t seconds below it, never below the current level.
class AudioSpectrum : public EngineSystem {
 public:
  static constexpr int kBandCount = 8;
  static constexpr int kWindow = 4096;
  // Per second squared: a full level falls to nothing in half a second.
  static constexpr float kFallAcceleration = 8.0f;

  explicit AudioSpectrum(Engine& engine);
  void OnFramePhase(FramePhase phase) override;

  // 0 for a band outside 0 .. kBandCount - 1.
  float level(int band) const;
  float smoothedLevel(int band) const;
  // The band's lowest frequency (Hz), included; the next band's is excluded. The bands are
  // octaves from 125 Hz to 8 kHz, with everything below and above in the first and last.
  static float BandLowHz(int band);
  // The band holding a frequency.
  static int BandOf(float hz);

 private:
  void Analyse();

  Engine& engine_;
  AudioSystem& audio_;
  bool reportedMissingTransform_ = false;
  std::vector<float> history_;  // the newest kWindow mono samples, oldest first
  std::vector<float> windowed_;
  std::vector<float> magnitudes_;
  std::vector<float> shape_;  // the Blackman window
  float shapeSum_ = 0.0f;
  std::array<float, kBandCount> level_{};
  std::array<float, kBandCount> smoothed_{};
  std::array<float, kBandCount> fallSpeed_{};
};

}  // namespace engine
