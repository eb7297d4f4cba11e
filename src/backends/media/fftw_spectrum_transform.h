#pragma once

#include <fftw3.h>

#include <span>
#include <vector>

#include "backends/backend_only.h"
#include "platform/media/spectrum_transform.h"

namespace platform {

// FFTW's single-precision real-to-complex transform. The plan for a block size is made once, on
// the first block of that size, and kept; a block of another size makes a new one.
class FftwSpectrumTransform : public SpectrumTransform {
 public:
  FftwSpectrumTransform() = default;
  FftwSpectrumTransform(const FftwSpectrumTransform&) = delete;
  FftwSpectrumTransform& operator=(const FftwSpectrumTransform&) = delete;
  ~FftwSpectrumTransform() override;

  void Magnitudes(std::span<const float> samples, std::span<float> magnitudes) override;

 private:
  void Plan(std::size_t size);

  std::size_t size_ = 0;
  float* input_ = nullptr;
  fftwf_complex* output_ = nullptr;
  fftwf_plan plan_ = nullptr;
};

}  // namespace platform
