#pragma once

#include "backends/backend_only.h"

namespace platform {

// A current OpenGL ES 3 context and the framebuffer it shows (none when headless).
class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool hasWindow() const = 0;
  // The window's drawable size in pixels (0 x 0 when headless).
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  virtual void SwapBuffers() = 0;
};

}  // namespace platform
