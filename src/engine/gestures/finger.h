#pragma once

#include "engine/math/vector2.h"

namespace engine {

// One finger on the screen as the gesture layer follows it, from the frame it touches down to the
// frame it is lifted (it is still listed in that frame, with `up` set, and gone in the next).
struct Finger {
  int index = 0;  // the touch's finger id
  Vector2 startScreenPosition;
  Vector2 lastScreenPosition;  // where it was in the previous frame
  Vector2 screenPosition;
  bool startedOverGui = false;
  bool isOverGui = false;
  bool down = false;  // touched down this frame
  bool up = false;    // lifted this frame

  Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
  Vector2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

}  // namespace engine
