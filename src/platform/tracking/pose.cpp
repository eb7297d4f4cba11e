#include "platform/tracking/pose.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

using Matrix3 = std::array<std::array<float, 3>, 3>;

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

}  // namespace

Pose Pose::FromPositionEuler(const std::array<float, 3>& position,
                             const std::array<float, 3>& degrees) {
  const auto rad = [](float d) { return d * std::numbers::pi_v<float> / 180.0f; };
  const float cx = std::cos(rad(degrees[0])), sx = std::sin(rad(degrees[0]));
  const float cy = std::cos(rad(degrees[1])), sy = std::sin(rad(degrees[1]));
  const float cz = std::cos(rad(degrees[2])), sz = std::sin(rad(degrees[2]));
  // The signs follow the engine's turns: about up takes forward to right, about right takes up
  // to forward, about forward takes right to up.
  const Matrix3 rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
  const Matrix3 ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  const Matrix3 rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  const Matrix3 r = Multiply(ry, Multiply(rx, rz));
  Pose pose;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) pose(row, column) = r[row][column];
    pose(row, 3) = position[row];
  }
  return pose;
}

}  // namespace platform
