#pragma once

#include <filesystem>

namespace platform {

// The two folders a run is given: where the application keeps what it writes, and where the
// read-only files shipped with the application lie.
struct StoragePaths {
  std::filesystem::path persistentDataPath;
  std::filesystem::path streamingAssetsPath;
};

}  // namespace platform
