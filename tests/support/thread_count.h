#pragma once

#include <fstream>
#include <string>

namespace platform {

// The threads of this process, as the kernel counts them.
inline int ThreadCount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

}  // namespace platform
