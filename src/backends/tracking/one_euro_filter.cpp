/*
 * Smooths a value in two low-pass steps: its speed first, and that speed then sets how closely the
 * value is followed.
 */
#include "backends/tracking/one_euro_filter.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// The share of a new sample to take in: cutoff 1 at dt 1/60 gives about 0.095.
double Alpha(double cutoff, double dt) {
  const double tau = 1.0 / (2.0 * std::numbers::pi * cutoff);
  return 1.0 / (1.0 + tau / dt);
}

}  // namespace

double OneEuroFilter::Filter(double value, double time) {
  // Restarting here keeps dt above zero below.
  if (!last_ || time <= last_->time) {
    const double derivative = last_ ? last_->derivative : 0.0;
    last_ = State{value, derivative, time};
    return value;
  }
  const double dt = time - last_->time;
  const double rawDerivative = (value - last_->value) / dt;
  const double derivative =
      last_->derivative + Alpha(derivativeCutoff_, dt) * (rawDerivative - last_->derivative);
  const double cutoff = minCutoff_ + beta_ * std::abs(derivative);
  const double filtered = last_->value + Alpha(cutoff, dt) * (value - last_->value);
  last_ = State{filtered, derivative, time};
  return filtered;
}

}  // namespace platform
