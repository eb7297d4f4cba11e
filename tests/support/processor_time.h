#pragma once

#include <sys/resource.h>

namespace testing_support {

// Processor seconds (user and system) of this process (RUSAGE_SELF, all its threads) or of its
// finished children (RUSAGE_CHILDREN): on a loaded machine the wall time depends on who else
// runs, the work done does not.
inline double ProcessorSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace testing_support
