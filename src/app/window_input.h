#pragma once

#include <vector>

#include "engine/engine.h"
#include "platform/graphics/window_event.h"

namespace app {

// Hands a desktop window's events to the engine as a phone's would arrive: the left mouse button
// is a single touch (finger 0) as well as the mouse; pressed with Shift held it is two fingers
// side by side (0 under the mouse, 1 kSecondFingerOffset pixels to its right) that move with it,
// for two-finger gestures. Keys reach the input by name (Escape is the back key), and a resize
// changes the screen size and, by its aspect, the device's orientation. Returns false once the
// window was closed.
inline constexpr float kSecondFingerOffset = 60.0f;
bool FeedWindowEvents(const std::vector<platform::WindowEvent>& events, engine::Engine& engine);

// A new screen size, with the device's orientation following its aspect.
void ResizeScreen(engine::Screen& screen, int width, int height);

}  // namespace app
