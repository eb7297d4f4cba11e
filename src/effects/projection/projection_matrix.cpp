/*
 * Fits a camera's projection and view to a rectangle in the world, so that the rectangle's edges
 * bound the picture wherever the eye stands. LateUpdate takes three corners from the screen's
 * transform, has Compute build both matrices and hands them to the camera. If asked, it then turns
 * the camera to the screen and estimates a field of view.
 */
#include "effects/projection/projection_matrix.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace {

using engine::Vector3;

// The screen's corners in its own space: the plane primitive's lower left, lower right and upper
// left.
constexpr Vector3 kLowerLeft{-5.f, 0.f, -5.f};
constexpr Vector3 kLowerRight{5.f, 0.f, -5.f};
constexpr Vector3 kUpperLeft{-5.f, 0.f, 5.f};
constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

ProjectionMatrix::Frustum ProjectionMatrix::Compute(const Vector3& pa, const Vector3& pb,
                                                    const Vector3& pc, const Vector3& eye, float n,
                                                    float f) {
  const Vector3 vr = (pb - pa).Normalized();
  const Vector3 vu = (pc - pa).Normalized();
  // The negated cross product points from the screen towards the viewer: right (1, 0, 0) and up
  // (0, 1, 0) give (0, 0, -1), for an eye at negative z.
  const Vector3 vn = (Vector3::Cross(vr, vu) * -1.f).Normalized();
  const Vector3 va = pa - eye;
  const Vector3 vb = pb - eye;
  const Vector3 vc = pc - eye;
  // Distance from the eye to the screen's plane, which must not be 0 because the edges are divided
  // by it. For a 10-wide screen centred 10 ahead and n = 1, left and right are -0.5 and 0.5;
  // moving the eye 5 to the right makes them -1 and 0.
  const float d = -Vector3::Dot(va, vn);
  Frustum frustum;
  frustum.left = Vector3::Dot(vr, va) * n / d;
  frustum.right = Vector3::Dot(vr, vb) * n / d;
  frustum.bottom = Vector3::Dot(vu, va) * n / d;
  frustum.top = Vector3::Dot(vu, vc) * n / d;
  const float l = frustum.left, r = frustum.right, b = frustum.bottom, t = frustum.top;

  engine::Matrix4x4& p = frustum.projection;
  // Only some entries are written here and in the rotation below, which relies on a new matrix
  // being all zeros.
  p(0, 0) = 2.f * n / (r - l);
  p(0, 2) = (r + l) / (r - l);
  p(1, 1) = 2.f * n / (t - b);
  p(1, 2) = (t + b) / (t - b);
  p(2, 2) = (n + f) / (n - f);
  p(2, 3) = 2.f * n * f / (n - f);
  p(3, 2) = -1.f;

  engine::Matrix4x4 rotation;
  const Vector3 rows[] = {vr, vu, vn};
  for (int row = 0; row < 3; ++row) {
    rotation(row, 0) = rows[row].x;
    rotation(row, 1) = rows[row].y;
    rotation(row, 2) = rows[row].z;
  }
  rotation(3, 3) = 1.f;
  // The translation applies first, bringing the eye to the origin before the axes are turned to
  // the screen's.
  frustum.view = rotation * engine::Matrix4x4::Translate(eye * -1.f);
  return frustum;
}

float ProjectionMatrix::EstimatedFieldOfView(const Vector3& pa, const Vector3& pb,
                                             const Vector3& pc, const Vector3& eye, float aspect) {
  // A deliberately rough angle from width plus height over the distance to one corner: a 10 x 10
  // screen centred 10 ahead gives atan(20 / 12.25), about 58.5 degrees. An aspect of 0.5 doubles
  // it.
  const float fieldOfView =
      std::atan(((pb - pa).Magnitude() + (pc - pa).Magnitude()) / (pa - eye).Magnitude()) *
      kDegreesPerRadian;
  return aspect >= 1.f ? fieldOfView : fieldOfView / aspect;
}

void ProjectionMatrix::LateUpdate() {
  cameraComponent = GetComponent<engine::Camera>();
  if (!projectionScreen || !cameraComponent) return;
  engine::Camera& camera = *cameraComponent;
  const engine::Transform& screen = projectionScreen->transform();
  const Vector3 pa = screen.TransformPoint(kLowerLeft);
  const Vector3 pb = screen.TransformPoint(kLowerRight);
  const Vector3 pc = screen.TransformPoint(kUpperLeft);
  const Vector3 eye = transform().position();
  const Frustum frustum = Compute(pa, pb, pc, eye, camera.nearClipPlane, camera.farClipPlane);
  camera.SetProjectionMatrix(frustum.projection);
  camera.SetWorldToCameraMatrix(frustum.view);
  if (!estimateViewFrustum) return;
  // pb and pc are opposite corners, so their midpoint is the screen's centre. Compute used this
  // transform's position but not its rotation.
  transform().LookAt((pb + pc) * 0.5f, (pc - pa).Normalized());
  camera.fieldOfView = EstimatedFieldOfView(pa, pb, pc, eye, camera.aspect());
}
