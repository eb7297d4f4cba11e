#include "tracking/camera/picture_projection.h"

#include "engine/render/background_fit.h"

namespace tracking {

engine::Matrix4x4 PictureProjection(const platform::CameraIntrinsics& camera,
                                    engine::BackgroundFit fit, int viewportWidth,
                                    int viewportHeight, float zNear, float zFar) {
  const auto width = static_cast<float>(camera.width);
  const auto height = static_cast<float>(camera.height);
  const engine::BackgroundPlacement placement = engine::PlaceBackground(
      fit, width / height, static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight));
  // The picture's span (fractions, origin lower left) under the whole viewport: beyond the
  // picture where the fit leaves bands beside it.
  const float uPerViewport = placement.uv.width / placement.area.width;
  const float vPerViewport = placement.uv.height / placement.area.height;
  const float u0 = placement.uv.x - placement.area.x * uPerViewport;
  const float v0 = placement.uv.y - placement.area.y * vPerViewport;
  // Picture fractions to directions at the near plane: columns right of the principal point,
  // rows (counted from the top) above it.
  const auto across = [&](float u) {
    return (u * width - static_cast<float>(camera.cx)) / static_cast<float>(camera.fx) * zNear;
  };
  const auto up = [&](float v) {
    return (static_cast<float>(camera.cy) - (1.f - v) * height) / static_cast<float>(camera.fy) *
           zNear;
  };
  return engine::Matrix4x4::Frustum(across(u0), across(u0 + uPerViewport), up(v0),
                                    up(v0 + vPerViewport), zNear, zFar);
}

}  // namespace tracking
