/*
 * Turns points between world space, viewport fractions and pixels, and finds the main camera. The
 * view and projection matrices are rebuilt on each call from the transform and the lens fields
 * unless an override is stored. Screen conversions are viewport conversions scaled by the pixel
 * size, and both ways back into the world start from ClipLine. The command buffers attached per
 * event are kept here as a plain list.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace engine {

Camera* Camera::main() {
  const Engine* engine = Engine::Current();
  return engine ? main(*engine) : nullptr;
}

Camera* Camera::main(const Engine& engine) {
  // With several enabled cameras under the tag, the first in the engine's search order wins.
  for (Camera* camera : engine.FindObjectsOfType<Camera>())
    if (camera->enabled() && camera->gameObject().CompareTag(kMainCameraTag)) return camera;
  return nullptr;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : engine().screen().width();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : engine().screen().height();
}

float Camera::aspect() const {
  if (aspect_) return *aspect_;
  const int height = pixelHeight();
  // A target without height gives 1 instead of a division by zero.
  return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (projection_) return *projection_;
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    const float halfWidth = orthographicSize * aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (view_) return *view_;
  // The object looks along +z; view space looks down -z. Scale does not affect the view.
  const Matrix4x4 cameraToWorld =
      Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
  // The inverse applies first, then the flip: a point 3 units ahead has local z 3 and view z -3.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
  // A point in the camera's own plane has no projection; keep it finite.
  const float w = clip.w != 0.0f ? clip.w : 1e-7f;
  // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the distance ahead of the camera in world units,
  // negative behind it, not a depth buffer value.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const float width = static_cast<float>(pixelWidth());
  const float height = static_cast<float>(pixelHeight());
  return {width > 0.0f ? screen.x / width : 0.0f, height > 0.0f ? screen.y / height : 0.0f,
          screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Unprojects the viewport point at clip depths -1 and 1. Both ends are in view space, so callers
// still have to apply cameraToWorldMatrix.
std::optional<std::pair<Vector3, Vector3>> Camera::ClipLine(const Vector2& viewport) const {
  const Matrix4x4 unproject = projectionMatrix().Inverse();
  const float x = viewport.x * 2.0f - 1.0f;
  const float y = viewport.y * 2.0f - 1.0f;
  const Vector4 nearClip = unproject * Vector4(x, y, -1.0f, 1.0f);
  const Vector4 farClip = unproject * Vector4(x, y, 1.0f, 1.0f);
  if (nearClip.w == 0.0f || farClip.w == 0.0f) {
    platform::Log::Error("Camera on '" + name() + "': the projection matrix cannot be inverted");
    return std::nullopt;
  }
  return std::make_pair(Vector3(nearClip) / nearClip.w, Vector3(farClip) / farClip.w);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const auto line = ClipLine(Vector2(viewport));
  if (!line) return transform().position();
  const auto& [nearPoint, farPoint] = *line;
  // The point of the line whose view depth (-z) is the requested distance.
  const float span = farPoint.z - nearPoint.z;
  // With ends at z -1 and -11, a distance of 6 gives (-6 + 1) / -10 = 0.5. Distances outside the
  // clip planes extrapolate, hence the unclamped lerp below.
  const float t = span != 0.0f ? (-viewport.z - nearPoint.z) / span : 0.0f;
  return cameraToWorldMatrix().MultiplyPoint3x4(Vector3::LerpUnclamped(nearPoint, farPoint, t));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const auto line = ClipLine(Vector2(viewport));
  if (!line) return {transform().position(), transform().forward()};
  const Matrix4x4 toWorld = cameraToWorldMatrix();
  // The ray starts on the near plane rather than at the camera's position, which also suits
  // orthographic views, where each viewport point has its own start. viewport.z is not used.
  const Vector3 start = toWorld.MultiplyPoint3x4(line->first);
  return {start, toWorld.MultiplyPoint3x4(line->second) - start};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
  if (!buffer) return;
  // The same buffer may be attached to several events, but only once to each.
  for (const AttachedBuffer& attached : commandBuffers_)
    if (attached.event == event && attached.buffer == buffer) return;
  commandBuffers_.push_back({event, std::move(buffer)});
}

void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
  // Matches by pointer, so the caller needs the same shared buffer it added; an unknown pair
  // changes nothing.
  std::erase_if(commandBuffers_, [&](const AttachedBuffer& attached) {
    return attached.event == event && attached.buffer == buffer;
  });
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
  // Returned in the order of attachment, as a separate list that later adds and removals leave
  // alone.
  std::vector<std::shared_ptr<CommandBuffer>> buffers;
  for (const AttachedBuffer& attached : commandBuffers_)
    if (attached.event == event) buffers.push_back(attached.buffer);
  return buffers;
}

}  // namespace engine
