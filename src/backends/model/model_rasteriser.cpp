/*
 * Draws a model into colour, depth, mask and triangle-index pictures, one triangle at a time.
 * Corners go through the pose into camera space and then onto the picture, where barycentric
 * weights decide which pixels are covered and also give their depth and texture position. A pixel
 * that passes the depth test is written in all four pictures at once, so they agree. Triangle
 * order matters only at equal depth, where the earlier triangle stays.
 */
#include "backends/model/model_rasteriser.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kNear = 1e-3f;

// The scale applies to the point but not to the pose's translation, which is therefore in units of
// the scaled model.
cv::Vec3f Apply(const Pose& pose, const cv::Vec3f& p, float scale) {
  cv::Vec3f out;
  for (int r = 0; r < 3; ++r)
    out[r] = pose(r, 0) * p[0] * scale + pose(r, 1) * p[1] * scale + pose(r, 2) * p[2] * scale +
             pose(r, 3);
  return out;
}

cv::Vec3f Turn(const Pose& pose, const cv::Vec3f& n) {
  cv::Vec3f out;
  for (int r = 0; r < 3; ++r) out[r] = pose(r, 0) * n[0] + pose(r, 1) * n[1] + pose(r, 2) * n[2];
  return out;
}

cv::Vec3f Sample(const cv::Mat& picture, float u, float v) {
  const float x = std::clamp(u - std::floor(u), 0.0f, 1.0f) * static_cast<float>(picture.cols - 1);
  const float y =
      (1.0f - std::clamp(v - std::floor(v), 0.0f, 1.0f)) * static_cast<float>(picture.rows - 1);
  // Stopping one short of the last column leaves a neighbour to blend with; a picture one column
  // wide uses column 0 twice.
  const int x0 = std::min(static_cast<int>(x), picture.cols - 2 < 0 ? 0 : picture.cols - 2);
  const int y0 = std::min(static_cast<int>(y), picture.rows - 2 < 0 ? 0 : picture.rows - 2);
  const int x1 = std::min(x0 + 1, picture.cols - 1), y1 = std::min(y0 + 1, picture.rows - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const auto at = [&](int yy, int xx) { return cv::Vec3f(picture.at<cv::Vec3b>(yy, xx)); };
  return (at(y0, x0) * (1 - fx) + at(y0, x1) * fx) * (1 - fy) +
         (at(y1, x0) * (1 - fx) + at(y1, x1) * fx) * fy;
}

}  // namespace

ModelView RasteriseModel(const TexturedModel& model, float scale, const Pose& pose,
                         const CameraIntrinsics& camera, cv::Size size,
                         const ModelLighting& lighting) {
  ModelView view{.rgb = cv::Mat(size, CV_8UC3, cv::Scalar::all(0)),
                 .depth = cv::Mat(size, CV_32F, cv::Scalar(0)),
                 .mask = cv::Mat(size, CV_8U, cv::Scalar(0)),
                 .face = cv::Mat(size, CV_32S, cv::Scalar(-1))};
  const cv::Vec3f light = cv::normalize(lighting.direction);
  for (std::size_t index = 0; index < model.triangles.size(); ++index) {
    const TexturedModel::Triangle& t = model.triangles[index];
    std::array<cv::Vec3f, 3> c;
    std::array<cv::Point2f, 3> s;
    bool behind = false;
    for (int k = 0; k < 3; ++k) {
      c[k] = Apply(pose, t.corners[k], scale);
      if (c[k][2] < kNear) behind = true;
      s[k] = {static_cast<float>(camera.cx + camera.fx * c[k][0] / c[k][2]),
              static_cast<float>(camera.cy - camera.fy * c[k][1] / c[k][2])};
    }
    // One corner nearer than kNear drops the whole triangle, so points projected with a zero or
    // negative z are never drawn.
    if (behind) continue;
    // Twice the signed area. Dividing by it makes the weights positive inside for either winding,
    // so triangles facing away are drawn too.
    const float area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[1].y - s[0].y) * (s[2].x - s[0].x);
    if (std::abs(area) < 1e-9f) continue;
    const cv::Vec3f normal = Turn(pose, t.normal);
    // Faces turned away are hidden by the faces in front; the depth test sorts them out.
    const float shade = lighting.ambient + lighting.diffuse * std::max(0.0f, -normal.dot(light));
    const TexturedModel::Material* material =
        t.material >= 0 && t.material < static_cast<int>(model.materials.size())
            ? &model.materials[t.material]
            : nullptr;
    const cv::Vec3f tint = (material ? material->colour : cv::Vec3f(1, 1, 1)) * shade;
    const bool textured = material && !material->picture.empty();

    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 =
        std::min(size.width - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 =
        std::min(size.height - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    const std::array<float, 3> inverseZ{1 / c[0][2], 1 / c[1][2], 1 / c[2][2]};
    for (int y = y0; y <= y1; ++y) {
      auto* rgb = view.rgb.ptr<cv::Vec3b>(y);
      auto* depth = view.depth.ptr<float>(y);
      auto* mask = view.mask.ptr<std::uint8_t>(y);
      auto* face = view.face.ptr<int>(y);
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // For corners (0,0), (4,0), (0,4) the area is 16, and the pixel centre (0.5,0.5) gets
        // weights 0.75, 0.125 and 0.125.
        const float w0 = ((s[1].x - px) * (s[2].y - py) - (s[1].y - py) * (s[2].x - px)) / area;
        const float w1 = ((s[2].x - px) * (s[0].y - py) - (s[2].y - py) * (s[0].x - px)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // 1/z, unlike z, is linear across the picture: halfway between depths 1 and 3 it is 0.667,
        // so z is 1.5, not 2.
        const float iz = w0 * inverseZ[0] + w1 * inverseZ[1] + w2 * inverseZ[2];
        const float z = 1 / iz;
        // The mask comes first because an empty pixel holds depth 0, which would otherwise beat
        // every triangle.
        if (mask[x] && depth[x] <= z) continue;
        cv::Vec3f colour = tint * 255.0f;
        if (textured) {
          // Weights corrected for perspective; in the halfway case above they are 0.75 for the
          // near corner and 0.25 for the far one.
          const float b0 = w0 * inverseZ[0] * z, b1 = w1 * inverseZ[1] * z,
                      b2 = w2 * inverseZ[2] * z;
          const cv::Vec2f uv = t.uvs[0] * b0 + t.uvs[1] * b1 + t.uvs[2] * b2;
          colour = Sample(material->picture, uv[0], uv[1]).mul(tint);
        }
        rgb[x] = cv::Vec3b(cv::saturate_cast<std::uint8_t>(colour[0]),
                           cv::saturate_cast<std::uint8_t>(colour[1]),
                           cv::saturate_cast<std::uint8_t>(colour[2]));
        depth[x] = z;
        mask[x] = 255;
        face[x] = static_cast<int>(index);
      }
    }
  }
  return view;
}

}  // namespace platform
