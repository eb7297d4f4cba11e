#pragma once

#include <EGL/egl.h>

#include <string>

#include "backends/backend_only.h"
#include "backends/graphics/gl_context.h"

namespace platform {

// An OpenGL ES 3 context with no surface on Mesa's surfaceless platform: needs no display and
// no GPU (llvmpipe draws on the CPU). Everything is drawn into framebuffer objects.
class EglSurfacelessContext : public GlContext {
 public:
  EglSurfacelessContext();
  ~EglSurfacelessContext() override;
  EglSurfacelessContext(const EglSurfacelessContext&) = delete;
  EglSurfacelessContext& operator=(const EglSurfacelessContext&) = delete;

  // Empty when the context is current; otherwise why it could not be made.
  const std::string& error() const { return error_; }

  bool hasWindow() const override { return false; }
  int drawableWidth() const override { return 0; }
  int drawableHeight() const override { return 0; }
  void SwapBuffers() override {}

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  std::string error_;
};

}  // namespace platform
