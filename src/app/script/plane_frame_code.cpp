#include "app/script/plane_frame_code.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/media/frame_number_code.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"

namespace app {
namespace {

using Result = platform::Result<int>;

// Barycentric weights of `p` in the triangle a, b, c; nullopt outside it.
std::optional<std::array<float, 3>> Weights(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b,
                                            engine::Vector2 c) {
  const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
  if (std::abs(d) < 1e-12f) return std::nullopt;
  const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
  const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
  const float wc = 1 - wa - wb;
  constexpr float kEdge = -1e-4f;
  if (wa < kEdge || wb < kEdge || wc < kEdge) return std::nullopt;
  return std::array<float, 3>{wa, wb, wc};
}

// Where the texture point `uv` lies on the plane, seen by the camera: on the triangle that
// holds it and is turned most squarely to the camera (a thin box's rims hold the same texture
// points, seen edge on).
std::optional<engine::Vector3> WorldPointOf(const engine::Mesh& mesh,
                                            const engine::Transform& transform,
                                            const engine::Vector3& eye, engine::Vector2 uv) {
  const auto& vertices = mesh.vertices();
  const auto& uvs = mesh.uv();
  const auto& triangles = mesh.triangles();
  if (uvs.size() != vertices.size()) return std::nullopt;
  std::optional<engine::Vector3> best;
  float bestFacing = 0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    const auto weights = Weights(uv, uvs[ia], uvs[ib], uvs[ic]);
    if (!weights) continue;
    const engine::Vector3 a = transform.TransformPoint(vertices[ia]);
    const engine::Vector3 b = transform.TransformPoint(vertices[ib]);
    const engine::Vector3 c = transform.TransformPoint(vertices[ic]);
    const engine::Vector3 point = a * (*weights)[0] + b * (*weights)[1] + c * (*weights)[2];
    // Front faces wind clockwise seen from the front: their normal points to the eye.
    const float facing = engine::Vector3::Dot(engine::Vector3::Cross(b - a, c - a).Normalized(),
                                              (eye - point).Normalized());
    if (facing > bestFacing) {
      best = point;
      bestFacing = facing;
    }
  }
  return best;
}

}  // namespace

Result ReadFrameCodeOnPlane(const engine::GameObject& plane, const engine::Camera& camera,
                            const platform::Image& frame, int videoWidth, int videoHeight) {
  const auto* filter = plane.GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMesh) return Result::Failure("the object has no mesh");
  if (videoWidth <= 0 || videoHeight <= 0) return Result::Failure("the video has no picture yet");
  const engine::Vector3 eye = camera.transform().position();

  // The frame's level (mean of red, green, blue) at the screen point of a video pixel.
  auto levelAt = [&](float videoX, float videoRowFromTop) -> std::optional<int> {
    // Textures hold the picture's bottom row first, so v counts from the bottom.
    const engine::Vector2 uv{videoX / videoWidth, 1.f - videoRowFromTop / videoHeight};
    const auto world = WorldPointOf(*filter->sharedMesh, plane.transform(), eye, uv);
    if (!world) return std::nullopt;
    const engine::Vector3 screen = camera.WorldToScreenPoint(*world);
    const int x = static_cast<int>(std::floor(screen.x));
    const int y = frame.height - 1 - static_cast<int>(std::floor(screen.y));
    if (screen.z <= 0 || x < 0 || y < 0 || x >= frame.width || y >= frame.height)
      return std::nullopt;
    const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
  };
  auto centreOf = [&](int bit) {
    const cv::Rect block = platform::FrameNumberCode::Block(bit, videoWidth, videoHeight);
    return std::pair{block.x + block.width / 2.f, block.y + block.height / 2.f};
  };

  // The margin block before the first bit is the band's grey.
  const auto [greyX, greyY] = centreOf(-1);
  const auto grey = levelAt(greyX, greyY);
  if (!grey) return Result::Failure("the video plane is not on the screen");
  if (*grey < 20) return Result::Failure(fmt::format("the plane is dark (level {})", *grey));
  int number = 0;
  std::string levels;
  bool readable = true;
  for (int bit = 0; bit < platform::FrameNumberCode::kBits; ++bit) {
    const auto [x, y] = centreOf(bit);
    const auto level = levelAt(x, y);
    if (!level) return Result::Failure("part of the code is off the screen");
    levels += fmt::format("{}{}", bit ? " " : "", *level);
    if (*level > *grey * 1.4)
      number |= 1 << bit;
    else if (*level > *grey * 0.6)
      readable = false;
  }
  if (!readable)
    return Result::Failure(
        fmt::format("no frame number on the plane (grey {}, blocks {})", *grey, levels));
  return Result::Success(number);
}

}  // namespace app
