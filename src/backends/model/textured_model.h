#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <span>
#include <vector>

#include "backends/backend_only.h"
#include "platform/model/model_importer.h"
#include "platform/result.h"

namespace platform {

// A model ready to be drawn in software: its triangles in the model's own frame (the engine's
// left-handed one, y up), each with its texture coordinates and material, and the materials'
// pictures decoded.
struct TexturedModel {
  struct Triangle {
    std::array<cv::Vec3f, 3> corners;
    std::array<cv::Vec2f, 3> uvs;  // v from the bottom of the picture
    cv::Vec3f normal;              // of the face, outwards for a clockwise winding
    int material = -1;
  };
  struct Material {
    cv::Vec3f colour{1, 1, 1};  // multiplies the picture
    cv::Mat picture;            // 8-bit RGB, empty when the material has none
  };

  std::vector<Triangle> triangles;
  std::vector<Material> materials;
  cv::Vec3f boundsMin, boundsMax;

  // The model's size: the diagonal of its bounding box.
  float Extent() const { return static_cast<float>(cv::norm(boundsMax - boundsMin)); }
  cv::Vec3f Centre() const { return (boundsMin + boundsMax) * 0.5f; }

  // Decodes the imported model's pictures; a picture that does not decode is refused.
  static Result<TexturedModel> From(const ImportedModel& model);
  // An OBJ model with its material file and pictures read beside it.
  static Result<TexturedModel> FromObj(std::span<const std::uint8_t> obj,
                                       const ModelFileReader& readBeside);
};

}  // namespace platform
