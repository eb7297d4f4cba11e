#pragma once

#include <memory>
#include <string>

#include "backends/backend_only.h"
#include "backends/graphics/egl_surfaceless_context.h"
#include "backends/graphics/gl_graphics_device.h"

namespace platform {

// A graphics device that draws offscreen with no display: a surfaceless EGL context and the
// OpenGL ES device on it.
class HeadlessGraphics {
 public:
  HeadlessGraphics();

  // Empty when the device is there; otherwise why EGL could not start.
  const std::string& error() const { return context_.error(); }
  // Null when EGL could not start.
  GraphicsDevice* device() { return device_.get(); }

 private:
  EglSurfacelessContext context_;
  std::unique_ptr<GlGraphicsDevice> device_;
};

}  // namespace platform
