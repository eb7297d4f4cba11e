#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_texture.h"

namespace engine {

class Engine;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// How a camera's background texture covers its viewport. Fill covers it whole and crops the
// texture's overflow, keeping the aspect (a phone's camera view); Fit shows the whole texture,
// keeping the aspect, with the clear colour beside it; Stretch covers the viewport exactly.
enum class BackgroundFit { Fill, Fit, Stretch };

// A view of the scene: where it looks from (the object's position and rotation, looking along
// its forward axis), how it projects, and where it draws (the screen, or `targetTexture`).
//
// Coordinates: viewport points run from (0, 0) at the lower left to (1, 1) at the upper right,
// screen points from (0, 0) to (pixelWidth, pixelHeight); in both, z is the distance in front
// of the camera in world units. View space looks down -z.
//
// The projection and view matrices follow the settings and the transform unless set directly
// (off-axis projections); a set matrix stays until it is reset.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() : Component(false) {}

  // The first enabled camera tagged "MainCamera" on an active object of the loaded scenes;
  // null when there is none. The first form asks the current engine.
  static Camera* main();
  static Camera* main(const Engine& engine);

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  int cullingMask = -1;           // layers drawn: every layer
  float depth = 0.0f;             // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  // Null draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture;
  // Drawn behind everything after the clear (the live camera image); null draws none.
  std::shared_ptr<Texture> backgroundTexture;
  BackgroundFit backgroundFit = BackgroundFit::Fill;

  // Width over height: of the target unless set.
  float aspect() const;
  void SetAspect(float value) { aspect_ = value; }
  void ResetAspect() { aspect_.reset(); }

  // The target's size: the target texture's, else the screen's.
  int pixelWidth() const;
  int pixelHeight() const;

  Matrix4x4 projectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix) { projection_ = matrix; }
  void ResetProjectionMatrix() { projection_.reset(); }
  bool hasCustomProjection() const { return projection_.has_value(); }

  Matrix4x4 worldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Matrix4x4& matrix) { view_ = matrix; }
  void ResetWorldToCameraMatrix() { view_.reset(); }
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }

  // Extra drawing at a point of this camera's frame; the same buffer is attached once.
  void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
  std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;

  // From the near clip plane through the point (z is ignored).
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

 private:
  // The view-space points that project to the viewport point on the near and far clip planes;
  // none (logged) when the projection cannot be inverted.
  std::optional<std::pair<Vector3, Vector3>> ClipLine(const Vector2& viewport) const;

  struct AttachedBuffer {
    CameraEvent event;
    std::shared_ptr<CommandBuffer> buffer;
  };
  std::vector<AttachedBuffer> commandBuffers_;
  std::optional<float> aspect_;
  std::optional<Matrix4x4> projection_;
  std::optional<Matrix4x4> view_;
};

}  // namespace engine
