#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "backends/backend_only.h"
#include "backends/model/textured_model.h"
#include "platform/result.h"
#include "platform/tracking/pose.h"

namespace platform {

// A page's place at one frame, in camera coordinates (the camera at the origin looking along +z,
// y up; units as the page's width): position and Euler angles in degrees (z, then x, then y).
struct PageKey {
  double frame = 0;
  std::array<double, 3> position{0, 0, 0.5};
  std::array<double, 3> rotation{0, 0, 0};
};

// One printed page (a picture on white paper) or a 3D object (a textured model), moving along its
// keys (linear in between). It is in the scene from its first key's frame to its last key's; one
// moved outside the view leaves it.
struct SyntheticPage {
  std::string name;
  cv::Mat picture;     // 8-bit RGB; empty for an object
  double width = 0.2;  // of the picture; the paper adds a margin around it
  // An object instead of a page: its model, whose units are multiplied by `width`.
  std::shared_ptr<const TexturedModel> model;
  std::vector<PageKey> path;
  // Part of the picture's area a moving hand-like shape hides (0: none).
  double occlusion = 0;

  bool PresentAt(double frame) const;
  Pose PoseAt(double frame) const;
  double Height() const { return picture.empty() ? width : width * picture.rows / picture.cols; }
};

// A rendered camera view of pages on a cluttered desk.
struct SyntheticScene {
  int width = 640;
  int height = 480;
  double verticalFov = 60;
  double fps = 30;
  int frameCount = 300;
  unsigned seed = 1;
  double noise = 3.0;       // sensor noise, standard deviation in grey levels
  double motionBlur = 1.0;  // exposure as a part of the frame time (0: none)
  double lighting =
      0.25;  // amplitude of the brightness change over time, and of the shading across a page
  double opticalBlur = 0.6;  // sigma of the lens blur, in pixels
  cv::Mat background;        // 8-bit RGB, any size (stretched); empty: generated clutter
  std::vector<SyntheticPage> pages;

  // SPEC of `--camera synthetic:SPEC`: a JSON file (see docs/tracking.md), or a comma-separated
  // list of pictures that sway slowly in front of the camera one after another.
  static Result<SyntheticScene> FromSpec(std::string_view spec);
  static Result<SyntheticScene> FromJsonFile(const std::filesystem::path& file);
};

}  // namespace platform
