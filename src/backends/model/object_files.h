#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "platform/result.h"

namespace platform {

// The three files of a textured object (a Wavefront OBJ model, its MTL material file and a JPEG
// texture), generated for sample content and for measuring the object tracker.
struct ObjectFiles {
  std::string name;  // the files are <name>.obj, <name>.mtl and <name>.jpg
  std::string obj;
  std::string mtl;
  std::vector<std::uint8_t> jpeg;

  std::string ObjName() const { return name + ".obj"; }
  // The files by name, each under `folder` (which ends with a slash or is empty).
  std::map<std::string, std::vector<std::uint8_t>> Files(const std::string& folder = "") const;
  // Writes the three files into the folder (made when missing).
  Result<bool> Write(const std::filesystem::path& folder) const;
};

// The six faces of a box, each printed with its own picture (8-bit RGB), in the order front
// (facing the model's -z in the engine's frame, +z in the file's), back, right, left, top,
// bottom. `size` is the box's width (x), height (y) and depth (z) in model units; the box's
// centre is the model's origin. The texture holds the faces in a 3 × 2 grid: front, back, right
// on top, left, top, bottom below, each `faceSize` pixels square.
ObjectFiles BoxObjectFiles(const std::string& name, cv::Vec3f size,
                           const std::array<cv::Mat, 6>& faces, int faceSize = 512);

// A tin: an upright cylinder whose side is printed with `label` once around and whose ends show
// `lid`; centred on the model's origin.
ObjectFiles CylinderObjectFiles(const std::string& name, float radius, float height,
                                const cv::Mat& label, const cv::Mat& lid, int segments = 48);

}  // namespace platform
