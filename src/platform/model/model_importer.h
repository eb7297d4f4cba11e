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

// A node of the model's hierarchy, its pose relative to its parent in the engine's convention.
struct ImportedNode {
  std::string name;
  int parent = -1;  // into ImportedModel::nodes; -1 for a root
  std::array<float, 3> translation{0.0f, 0.0f, 0.0f};
  std::array<float, 4> rotation{0.0f, 0.0f, 0.0f, 1.0f};  // quaternion x, y, z, w
  std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
  std::vector<int> meshes;  // into ImportedModel::meshes (the primitives of the node's mesh)
};

// Key frames of one part of one node's pose; values are (x, y, z, 0) for translation and scale
// and quaternions for rotation, in the engine's convention.
struct ImportedChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = 0;
  Path path = Path::Translation;
  bool step = false;  // held until the next key rather than interpolated
  std::vector<float> times;
  std::vector<std::array<float, 4>> values;
};

struct ImportedAnimation {
  std::string name;
  std::vector<ImportedChannel> channels;
};

struct ImportedModel {
  std::vector<ImportedMesh> meshes;  // every primitive of every mesh, in file order
  std::vector<ImportedMaterial> materials;
  std::vector<ImportedImage> images;
  // Parents come before their children; a file without nodes gets one root per mesh.
  std::vector<ImportedNode> nodes;
  std::vector<ImportedAnimation> animations;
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
