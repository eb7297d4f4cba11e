/*
 * Makes an OpenGL ES 3 context current without a window or surface. The constructor goes through
 * the EGL steps in order and stops at the first failure, leaving its reason in error_; the
 * destructor undoes what was reached.
 */
#include "backends/graphics/egl_surfaceless_context.h"

#include <EGL/eglext.h>
#include <fmt/format.h>

namespace platform {
namespace {

// eglGetError also resets the error, so this must run right after the failed call.
std::string EglError(const char* step) {
  return fmt::format("{} failed (EGL error 0x{:x})", step, eglGetError());
}

}  // namespace

EglSurfacelessContext::EglSurfacelessContext() {
  // An extension function, so it is looked up at run time and may be absent.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    error_ = "EGL has no eglGetPlatformDisplayEXT";
    return;
  }
  display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display_ == EGL_NO_DISPLAY) {
    error_ = EglError("Opening the surfaceless EGL display");
    return;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display_, &major, &minor)) {
    error_ = EglError("eglInitialize");
    // Tells the destructor that there is nothing to release.
    display_ = EGL_NO_DISPLAY;
    return;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error_ = EglError("eglBindAPI(OpenGL ES)");
    return;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                               EGL_NONE};
  context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context_ == EGL_NO_CONTEXT) {
    error_ = EglError("Creating an OpenGL ES 3 context");
    return;
  }
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
    error_ = EglError("eglMakeCurrent");
}

EglSurfacelessContext::~EglSurfacelessContext() {
  if (display_ == EGL_NO_DISPLAY) return;
  // Unbound first, because EGL delays destroying a context that is still current.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  // The display stays initialised: Mesa shares it per process, and a later context reuses it.
}

}  // namespace platform
