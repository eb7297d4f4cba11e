/*
 * Renders a second camera into a texture shown on its own projection screen, so that the screen
 * acts as a window. Start sizes the texture to the screen's shape and connects camera and
 * material; Update then moves the camera to the main camera's position, from which
 * ProjectionMatrix derives the frustum in LateUpdate. The screen must be assigned before Start,
 * which otherwise logs an error and leaves the texture empty.
 */
#include "effects/projection/window_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/projection/projection_matrix.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "platform/log.h"

namespace {

constexpr int kMaxTextureWidth = 2048;

}  // namespace

void WindowCamera::Start() {
  auto* camera = GetComponent<engine::Camera>();
  auto* projection = GetComponent<ProjectionMatrix>();
  engine::GameObject* screen = projection ? projection->projectionScreen.get() : nullptr;
  auto* renderer = screen ? screen->GetComponent<engine::Renderer>() : nullptr;
  if (!camera || !renderer)
    return platform::Log::Error("WindowCamera on '" + gameObject().name() +
                                "' needs a camera and a ProjectionMatrix whose screen has a "
                                "renderer");
  const auto material = renderer->material();
  if (!material)
    return platform::Log::Error("WindowCamera on '" + gameObject().name() +
                                "': the screen's renderer has no material to show the view");
  // The screen's shape from its world corners (the plane primitive's x-z square).
  const engine::Transform& place = screen->transform();
  const float across =
      (place.TransformPoint({5, 0, -5}) - place.TransformPoint({-5, 0, -5})).Magnitude();
  const float up =
      (place.TransformPoint({-5, 0, 5}) - place.TransformPoint({-5, 0, -5})).Magnitude();
  const int width = std::clamp(textureWidth, 16, kMaxTextureWidth);
  // Height follows the screen's proportions: 1024 wide on a 10 x 5 screen gives 512. Clamping can
  // break the proportion on very long or tall screens, and a screen of zero width gets a square
  // texture instead of a division by zero.
  const int height = across > 0 ? std::clamp(static_cast<int>(std::lround(width * up / across)), 16,
                                             kMaxTextureWidth)
                                : width;
  texture_ = std::make_shared<engine::RenderTexture>(width, height);
  camera->targetTexture = texture_;
  material->SetTexture("_MainTex", texture_);
}

void WindowCamera::Update() {
  if (!texture_) return;
  // If the main camera is this very camera, there is no other eye to follow and it stays put.
  if (const engine::Camera* eye = engine::Camera::main();
      eye && eye != GetComponent<engine::Camera>())
    transform().SetPosition(eye->transform().position());
}

void WindowCamera::OnDestroy() {
  // A target that was replaced in the meantime is left in place.
  if (auto* camera = GetComponent<engine::Camera>(); camera && camera->targetTexture == texture_)
    camera->targetTexture = nullptr;
}
