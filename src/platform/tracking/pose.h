#pragma once

#include <array>

namespace platform {

// Where a target sits relative to the camera, as a 4×4 matrix in the engine's convention
// (column-major: element (row r, column c) is m[c * 4 + r]; it acts on column vectors).
//
// Frames: the camera is at the origin looking along +z with +y up and +x to the right (the
// engine's left-handed world). The target's own frame has its origin at the picture's centre,
// +x towards the picture's right edge, +y towards its top edge and +z into the page, so the
// identity pose is a page facing the camera squarely. Translations are in the units of the
// target's scale (its physical width); the matrix carries no scale.
struct Pose {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Pose Identity() { return {}; }
  // A pose at `position` turned by Euler angles in degrees, applied z, then x, then y (as the
  // engine's rotations are).
  static Pose FromPositionEuler(const std::array<float, 3>& position,
                                const std::array<float, 3>& degrees);
  float operator()(int row, int column) const { return m[column * 4 + row]; }
  float& operator()(int row, int column) { return m[column * 4 + row]; }
  bool operator==(const Pose&) const = default;
};

}  // namespace platform
