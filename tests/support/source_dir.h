#pragma once

#include <cstdlib>
#include <filesystem>

namespace testing_support {

// The project's source tree: ctest names it; run by hand, a test binary finds it from where this
// file lies in it.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("ORVANTA_SOURCE_DIR")) return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

}  // namespace testing_support
