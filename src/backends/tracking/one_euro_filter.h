#pragma once

#include <optional>

#include "backends/backend_only.h"

namespace platform {

// Casiez, Roussel and Vogel's One-Euro filter: a low-pass filter whose cut-off frequency rises
// with the signal's speed, so a still value stops jittering and a moving one does not lag.
class OneEuroFilter {
 public:
  OneEuroFilter(double minCutoff, double beta, double derivativeCutoff)
      : minCutoff_(minCutoff), beta_(beta), derivativeCutoff_(derivativeCutoff) {}

  // `time` in seconds; the first value, and a value at a time not after the last, passes through.
  double Filter(double value, double time);
  void Reset() { last_.reset(); }

 private:
  struct State {
    double value;
    double derivative;
    double time;
  };
  double minCutoff_;
  double beta_;
  double derivativeCutoff_;
  std::optional<State> last_;
};

}  // namespace platform
