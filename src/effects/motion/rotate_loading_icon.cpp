/*
 * Turns an object at a steady rate, independent of frame length.
 */
#include "effects/motion/rotate_loading_icon.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"

using engine::Vector3;

void RotateLoadingIcon::Start() { rectTransform = GetComponent<engine::RectTransform>(); }

void RotateLoadingIcon::Update() {
  if (rotationSeconds == 0.0f) return;
  // At 5 seconds a turn, a frame of 0.02 seconds adds 1.44 degrees.
  const auto degrees = static_cast<float>(engine().time().deltaTime()) * 360.0f / rotationSeconds;
  transform().Rotate(rectTransform ? -Vector3::forward() : Vector3::forward(), degrees);
}
