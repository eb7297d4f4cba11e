#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {
class RenderTexture;
}

// Turns the projection screen of the `ProjectionMatrix` beside it into a window: every frame the
// camera on this object stands where the viewer's eye (the main camera) is and draws into a
// texture that the screen's renderer shows. What lies behind the screen, on a layer only this
// camera draws, is then seen with the perspective of a hole in the page, wherever the viewer is.
class WindowCamera : public engine::Component {
 public:
  WindowCamera() = default;

  // Pixels across the texture; its height follows the screen's shape.
  int textureWidth = 512;

 protected:
  void Start() override;
  // Before every late update, so that the frustum is made from this frame's eye.
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
};
