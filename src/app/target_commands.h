#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct TargetCompileOptions {
  std::vector<std::filesystem::path> pictures;
  // One picture: the description file; several: a folder that receives <picture name>.target each.
  std::filesystem::path output;
  std::string name;  // one picture only; default: the picture's file name without extension
  float scale = 1.0f;
  std::string uid;
  std::string meta;
};

// `orvanta target compile PICTURE... -o FILE`: writes each picture's target description (its
// features at several scales, see docs/tracking.md). Non-zero, with a message naming the file,
// when a picture cannot be read or has no features, or the output cannot be written.
int TargetCompileCommand(const TargetCompileOptions& options);

}  // namespace app
