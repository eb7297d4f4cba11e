#pragma once

#include <filesystem>
#include <string>

namespace app {

struct ObjectCompileOptions {
  std::filesystem::path model;  // the OBJ file; its material file and texture lie beside it
  std::filesystem::path output;
  std::string name;  // default: the model's file name without extension
  float scale = 1.0f;
  std::string uid;
  std::string meta;
};

// `orvanta target compile --object MODEL.obj -o FILE`: writes the object target description of a
// textured model (features seen from many viewpoints, with their points on the model; see
// docs/tracking.md). Non-zero, with a message naming the file, when the model, its material file
// or its texture cannot be read, it has no detail to recognise it by, or the output cannot be
// written.
int ObjectCompileCommand(const ObjectCompileOptions& options);

}  // namespace app
