#pragma once

#include <memory>
#include <string>

#include "backends/graphics/gl_graphics_device.h"
#include "backends/graphics/headless_graphics.h"
#include "backends/graphics/sdl_window.h"
#include "engine/engine.h"

namespace app {

// The graphics device of a run: offscreen through EGL, or on a desktop window.
class RunGraphics {
 public:
  RunGraphics(bool window, int width, int height);

  // Empty when the device is there; otherwise why not.
  const std::string& error() const { return error_; }
  platform::GraphicsDevice* device() { return device_; }

  // Hands the window's events to the engine; false once the window was closed.
  bool PollWindow(engine::Engine& engine);

 private:
  std::unique_ptr<platform::HeadlessGraphics> headless_;
  std::unique_ptr<platform::SdlWindow> window_;
  std::unique_ptr<platform::GlGraphicsDevice> windowDevice_;
  platform::GraphicsDevice* device_ = nullptr;
  std::string error_;
};

}  // namespace app
