/*
 * Sets up one of two devices, headless or on a window, and passes window events to the engine. If
 * the window fails to open, device_ stays null and error_ says why.
 */
#include "app/run_graphics.h"

#include "app/window_input.h"

namespace app {

RunGraphics::RunGraphics(bool window, int width, int height) {
  if (!window) {
    headless_ = std::make_unique<platform::HeadlessGraphics>();
    error_ = headless_->error();
    device_ = headless_->device();
    return;
  }
  window_ = std::make_unique<platform::SdlWindow>("Orvanta", width, height);
  error_ = window_->error();
  if (!error_.empty()) return;
  // The class declares window_ first, so the window outlives this device made on it.
  windowDevice_ = std::make_unique<platform::GlGraphicsDevice>(*window_);
  device_ = windowDevice_.get();
}

bool RunGraphics::PollWindow(engine::Engine& engine) {
  if (!window_) return true;
  return FeedWindowEvents(window_->PollEvents(), engine);
}

}  // namespace app
