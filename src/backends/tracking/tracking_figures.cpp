/*
 * Picks a percentile from a sorted copy, rounding the index down: ten values at 0.95 give index 8.
 */
#include "backends/tracking/tracking_figures.h"

#include <algorithm>

namespace platform {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace platform
