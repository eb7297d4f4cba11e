#pragma once

#include <string>

namespace platform {

// What a desktop window reports. Positions are window pixels from the lower left corner.
struct WindowEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Resize, Close };
  Kind kind = Kind::MouseMove;
  float x = 0.f;
  float y = 0.f;
  int button = 0;   // 0 left, 1 right, 2 middle
  std::string key;  // key name for key events: "Escape", "Space", "A", "1", "F1", "Left", ...
  int width = 0;    // new size for Resize
  int height = 0;
};

}  // namespace platform
