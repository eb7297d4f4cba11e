#pragma once

#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {

class Graphic;

// One pointer (a finger, or the mouse as pointer -1) as the interface sees it.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  // Where the pointer went down.
  Vector2 pressPosition;
  // The top-most graphic under `position`.
  Ref<Graphic> hit;
};

// Interfaces a component implements to receive pointer events. An event goes to the nearest
// object, at or above the graphic that was hit, that has an enabled component handling it; all
// such components of that object receive it.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& pointer) = 0;
};

// Sent to the object that received the pointer-down, wherever the pointer is released.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& pointer) = 0;
};

// Sent when the pointer is released over the same click handler it went down on.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& pointer) = 0;
};

}  // namespace engine
