#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class SceneEvent;
}  // namespace engine

// Puts a screen's back button on the back stack while the screen is shown, and takes it off
// again when the screen goes (unless something above it was pushed later), so that the back key
// presses the button.
class BackButtonRegistration : public engine::Component {
 public:
  BackButtonRegistration() : Component(false) {}

  // Configured in the scene.
  engine::Ref<engine::Button> backButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Compared by identity only: the button may be gone when the screen is torn down.
  const engine::SceneEvent* registered_ = nullptr;
};
