#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "backends/backend_only.h"
#include "platform/graphics/yuv_planes.h"

namespace platform {

// Draws 4:2:0 pictures into the bound framebuffer: the planes go up as one-channel textures and a
// shader converts them to RGB, so no processor time goes into the conversion. Made on first use
// on the device's context.
class GlYuvPainter {
 public:
  GlYuvPainter() = default;
  ~GlYuvPainter();
  GlYuvPainter(const GlYuvPainter&) = delete;
  GlYuvPainter& operator=(const GlYuvPainter&) = delete;

  // Covers the viewport with the picture, rows from the top of the picture at the top. Leaves
  // its program, vertex array and textures bound; the caller restores what it needs. Empty when
  // drawn, else why not.
  std::string Draw(const YuvPlanes& picture);
  GLuint program() const { return program_; }

 private:
  std::string Build();

  GLuint program_ = 0;
  GLuint vertexArray_ = 0;
  std::array<GLuint, 3> planes_{};
  std::array<std::array<int, 2>, 3> sizes_{};
  GLint matrix_ = -1;
  GLint offset_ = -1;
  bool failed_ = false;
};

}  // namespace platform
