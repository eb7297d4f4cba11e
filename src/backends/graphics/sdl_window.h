#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "backends/backend_only.h"
#include "backends/graphics/gl_context.h"
#include "platform/graphics/window_event.h"

namespace platform {

// A desktop window with a current OpenGL ES 3 context, and the events it receives.
class SdlWindow : public GlContext {
 public:
  SdlWindow(const std::string& title, int width, int height);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Empty when the window is open with its context current; otherwise why not.
  const std::string& error() const { return error_; }

  bool hasWindow() const override { return window_ != nullptr; }
  int drawableWidth() const override;
  int drawableHeight() const override;
  void SwapBuffers() override;

  // Everything that happened since the last call.
  std::vector<WindowEvent> PollEvents();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

}  // namespace platform
