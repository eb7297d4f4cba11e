#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

// Runs the curl command line with `args` (no shell), quiet and failing on HTTP errors; false when
// it could not start or reported a failure. Benchmarks measure our transfers against it.
bool RunCurl(std::vector<std::string> args);

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace testing_support
