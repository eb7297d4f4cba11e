/*
 * Computes the magnitude of each frequency bin of a block of samples, keeping the FFTW buffers and
 * plan until the block size changes. The values are not scaled by the block size.
 */
#include "backends/media/fftw_spectrum_transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

FftwSpectrumTransform::~FftwSpectrumTransform() { Plan(0); }

// Frees the old plan and buffers before making new ones; size 0 only frees, which is how the
// destructor uses it.
void FftwSpectrumTransform::Plan(std::size_t size) {
  if (plan_) fftwf_destroy_plan(plan_);
  fftwf_free(input_);
  fftwf_free(output_);
  plan_ = nullptr;
  input_ = nullptr;
  output_ = nullptr;
  size_ = size;
  if (size == 0) return;
  input_ = fftwf_alloc_real(size);
  output_ = fftwf_alloc_complex(size / 2 + 1);
  // Estimated, not measured: planning stays quick and the same on every machine.
  plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size), input_, output_, FFTW_ESTIMATE);
}

void FftwSpectrumTransform::Magnitudes(std::span<const float> samples,
                                       std::span<float> magnitudes) {
  if (samples.size() < 2) {
    std::fill(magnitudes.begin(), magnitudes.end(), 0.0f);
    return;
  }
  if (samples.size() != size_) Plan(samples.size());
  std::copy(samples.begin(), samples.end(), input_);
  fftwf_execute(plan_);
  // A real block of 1024 samples has 513 bins; further places in the result are zeroed, and a
  // shorter result gets the lowest bins.
  const std::size_t bins = std::min(magnitudes.size(), size_ / 2 + 1);
  for (std::size_t k = 0; k < bins; ++k) magnitudes[k] = std::hypot(output_[k][0], output_[k][1]);
  std::fill(magnitudes.begin() + static_cast<std::ptrdiff_t>(bins), magnitudes.end(), 0.0f);
}

}  // namespace platform
