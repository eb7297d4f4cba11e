#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform {

// One drawable part of a model, already in the engine's convention: left-handed, y up, z
// forward, front faces wound clockwise. Positions, normals (may be empty) and texture
// coordinates (may be empty; v grows upwards) have one entry per vertex.
struct ImportedMesh {
  std::string name;
  std::vector<std::array<float, 3>> positions;
  std::vector<std::array<float, 3>> normals;
  std::vector<std::array<float, 2>> uvs;
  std::vector<std::uint32_t> indices;  // triangles
  int material = -1;                   // into ImportedModel::materials, -1 for none
};

struct ImportedMaterial {
  std::string name;
  std::array<float, 4> baseColor{1.0f, 1.0f, 1.0f, 1.0f};  // linear RGBA
  int baseColorImage = -1;                                 // into ImportedModel::images
  bool transparent = false;                                // blended rather than opaque
};

// A picture of the model, still encoded (PNG or JPEG).
struct ImportedImage {
  std::string name;
  std::string mimeType;
  std::vector<std::uint8_t> bytes;
};

struct ImportedModel {
  std::vector<ImportedMesh> meshes;  // every primitive of every mesh, in file order
  std::vector<ImportedMaterial> materials;
  std::vector<ImportedImage> images;
};

// Reads a file the model names (a buffer or a picture) by its URI, relative to the model.
using ModelFileReader = std::function<Result<std::vector<std::uint8_t>>(std::string_view uri)>;

// Reads 3D models (glTF 2.0, as text with its files beside it or as one binary file).
class ModelImporter {
 public:
  virtual ~ModelImporter() = default;
  // Damaged or unsupported files are refused with the reason.
  virtual Result<ImportedModel> Import(std::span<const std::uint8_t> file,
                                       const ModelFileReader& readBeside) const = 0;
};

}  // namespace platform
