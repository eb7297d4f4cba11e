#pragma once

#include <vector>

#include "backends/backend_only.h"

namespace platform {

// The value below which the part `p` (0 to 1) of the values lie (the nearest rank; -1 for none).
// The tracking benchmarks and `orvanta target test` state their figures by it, so both say the
// same of the same run.
double Percentile(std::vector<double> values, double p);

}  // namespace platform
