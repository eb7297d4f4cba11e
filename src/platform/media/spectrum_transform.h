#pragma once

#include <span>

namespace platform {

// The discrete Fourier transform of a block of real samples, as magnitudes: the audio spectrum's
// one use of a transform library.
class SpectrumTransform {
 public:
  virtual ~SpectrumTransform() = default;
  // |X_k| for k = 0 .. samples.size() / 2, unnormalised (a sine of amplitude A on bin k reads
  // A * sum(window) / 2 there). `magnitudes` holds samples.size() / 2 + 1 values.
  virtual void Magnitudes(std::span<const float> samples, std::span<float> magnitudes) = 0;
};

}  // namespace platform
