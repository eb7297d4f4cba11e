/*
 * Each frame's mix is turned into eight band levels and a smoothed copy of them. At the poll phase
 * OnFramePhase slides the new samples into a fixed-length mono history, Analyse windows and
 * transforms that history into level_, and the smoothing step then moves smoothed_ towards it. The
 * mix is read from AudioSystem, which must therefore have mixed earlier in the same phase.
 */
#include "engine/audio/audio_spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/media/spectrum_transform.h"

namespace engine {
namespace {

constexpr std::array<float, AudioSpectrum::kBandCount> kBandLowHz{0,    125,  250,  500,
                                                                  1000, 2000, 4000, 8000};
constexpr float kFloorDecibels = -60.0f;

// Half scale is about -6 dB, which gives 1 - 6/60 = 0.9; 0.001 is -60 dB and gives 0. The early
// return keeps zero and negative values away from the logarithm.
float LevelOfAmplitude(float amplitude) {
  if (amplitude <= 0.0f) return 0.0f;
  const float decibels = 20.0f * std::log10(amplitude);
  return std::clamp(1.0f - decibels / kFloorDecibels, 0.0f, 1.0f);
}

}  // namespace

AudioSpectrum::AudioSpectrum(Engine& engine)
    : engine_(engine),
      // Made first, so its poll phase (the mix) runs before this one's.
      audio_(engine.system<AudioSystem>()),
      history_(kWindow, 0.0f),
      windowed_(kWindow),
      magnitudes_(kWindow / 2 + 1),
      shape_(kWindow) {
  // The window is fixed, so it is computed once. It runs from 0 at both ends (0.42 - 0.5 + 0.08)
  // to about 1 in the middle; its sum, about 1720, is what Analyse divides by to undo the window's
  // effect on amplitude.
  for (int i = 0; i < kWindow; ++i) {
    const double phase = 2.0 * std::numbers::pi * i / (kWindow - 1);
    shape_[i] = static_cast<float>(0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase));
    shapeSum_ += shape_[i];
  }
}

float AudioSpectrum::level(int band) const {
  return band >= 0 && band < kBandCount ? level_[band] : 0.0f;
}

float AudioSpectrum::smoothedLevel(int band) const {
  return band >= 0 && band < kBandCount ? smoothed_[band] : 0.0f;
}

// Throws std::out_of_range for a band outside the table, unlike level() and smoothedLevel(), which
// return 0.
float AudioSpectrum::BandLowHz(int band) { return kBandLowHz.at(band); }

// Lower edges belong to the band they open: 999 Hz is in band 3, 1000 Hz in band 4.
int AudioSpectrum::BandOf(float hz) {
  int band = 0;
  while (band + 1 < kBandCount && hz >= kBandLowHz[band + 1]) ++band;
  return band;
}

void AudioSpectrum::OnFramePhase(FramePhase phase) {
  if (phase != FramePhase::Poll) return;
  const std::span<const float> mix = audio_.frameMix();
  const int channels = std::max(1, audio_.outputChannels());
  const std::size_t frames = mix.size() / channels;
  // A long frame can bring more than the window holds: of 5000 frames, the first 904 are skipped.
  // An empty mix keeps the history as it is.
  const std::size_t kept = std::min<std::size_t>(frames, kWindow);
  std::shift_left(history_.begin(), history_.end(), static_cast<std::ptrdiff_t>(kept));
  for (std::size_t i = 0; i < kept; ++i) {
    const std::size_t frame = frames - kept + i;
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) sum += mix[frame * channels + c];
    history_[kWindow - kept + i] = sum / static_cast<float>(channels);
  }
  Analyse();
  const auto dt = static_cast<float>(engine_.time().unscaledDeltaTime());
  for (int b = 0; b < kBandCount; ++b) {
    // A level that rises or holds ends the fall, so the next one starts from rest.
    if (level_[b] >= smoothed_[b]) {
      smoothed_[b] = level_[b];
      fallSpeed_[b] = 0.0f;
      continue;
    }
    // The speed's average over the step, so the fall is the same at any frame rate.
    const float speed = fallSpeed_[b] + 0.5f * kFallAcceleration * dt;
    // Raised only after `speed` is taken. From 1, one step of 0.5 s falls by 2 * 0.5 = 1; two
    // steps of 0.25 s fall by 0.25 and 0.75, the same total.
    fallSpeed_[b] += kFallAcceleration * dt;
    smoothed_[b] = std::max(level_[b], smoothed_[b] - speed * dt);
  }
}

void AudioSpectrum::Analyse() {
  platform::SpectrumTransform* transform = engine_.services().spectrumTransform;
  if (!transform) {
    if (!reportedMissingTransform_)
      platform::Log::Error("Audio spectrum: no spectrum transform, every band reads 0");
    reportedMissingTransform_ = true;
    // Only the current levels are cleared; the smoothed ones still fall to 0 at their usual pace.
    level_.fill(0.0f);
    return;
  }
  for (int i = 0; i < kWindow; ++i) windowed_[i] = history_[i] * shape_[i];
  transform->Magnitudes(windowed_, magnitudes_);
  // At 48000 Hz a bin is about 11.7 Hz wide, so bin 10 (117 Hz) falls in band 0 and bin 11 (129
  // Hz) in band 1.
  const float binHz = static_cast<float>(audio_.outputSampleRate()) / kWindow;
  std::array<float, kBandCount> peak{};
  // Bin 0 is the constant offset of the signal, not a tone, so it is left out of the lowest band.
  for (std::size_t k = 1; k < magnitudes_.size(); ++k) {
    const int band = BandOf(static_cast<float>(k) * binHz);
    peak[band] = std::max(peak[band], magnitudes_[k]);
  }
  // A sine's energy is split between positive and negative frequencies, so its bin shows half of
  // amplitude times window sum; doubling and dividing by the sum gives the amplitude back.
  for (int b = 0; b < kBandCount; ++b) level_[b] = LevelOfAmplitude(2.0f * peak[b] / shapeSum_);
}

}  // namespace engine
