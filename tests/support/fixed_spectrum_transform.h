#pragma once

#include <algorithm>
#include <span>

#include "platform/media/spectrum_transform.h"

namespace testing_support {

// A spectrum whatever is heard: every bin has `magnitude`. 0 reads as silence in every band; a
// huge one (kLoud) as a full level in every band.
class FixedSpectrumTransform : public platform::SpectrumTransform {
 public:
  static constexpr float kLoud = 1e9f;
  float magnitude = 0.0f;
  void Magnitudes(std::span<const float>, std::span<float> magnitudes) override {
    std::fill(magnitudes.begin(), magnitudes.end(), magnitude);
  }
};

}  // namespace testing_support
