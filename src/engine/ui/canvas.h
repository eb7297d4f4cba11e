#pragma once

#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of an interface tree. A root canvas in a screen-space mode covers the screen: its
// rectangle is the screen size divided by the scale factor, placed so that world units are screen
// pixels (origin at the lower left of the screen). Camera mode is placed like overlay mode; there
// is no perspective in this model. World-space canvases keep the rectangle they are given.
// Disabling a canvas hides its tree: nothing in it draws or receives pointer events.
class Canvas : public Component {
 public:
  Canvas() : Component(false) {}

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Screen-space canvases with a higher order are drawn over (and hit before) lower ones.
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // Positive values only; a CanvasScaler on the same object overrides it at every update.
  void SetScaleFactor(float value);

  // No canvas above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // Root canvas in a screen-space mode.
  bool coversScreen() const;

  // Sizes a screen-covering canvas to the screen (and its scaler); other canvases are left alone.
  void FitToScreen(Vector2 screenSize);

  // Brings every canvas of the running engine up to date at once: sizes, then automatic layout.
  static void ForceUpdateCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.f;
};

}  // namespace engine
