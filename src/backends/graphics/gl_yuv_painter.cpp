/*
 * Draws a picture held as separate Y, U and V planes as RGB into whatever framebuffer and viewport
 * are bound. The first Draw builds the shader, a vertex array and three plane textures through
 * Build; later ones upload the planes, set the colour conversion and draw one triangle. A failed
 * build is remembered and not tried again. The caller sets blending, depth and the unpack
 * alignment, and has to expect another program in use afterwards.
 */
#include "backends/graphics/gl_yuv_painter.h"

namespace platform {
namespace {

// One triangle over the whole viewport, made from the vertex number alone.
constexpr const char* kVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The offsets are taken off before the matrix is applied, and the result is clamped because some
// YUV values lie outside RGB. v_uv is 0 at the top of the viewport, so a plane's first row appears
// there.
constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D u_y;
uniform sampler2D u_u;
uniform sampler2D u_v;
uniform mat3 u_matrix;
uniform vec3 u_offset;
out vec4 colour;
void main() {
  vec3 yuv = vec3(texture(u_y, v_uv).r, texture(u_u, v_uv).r, texture(u_v, v_uv).r);
  colour = vec4(clamp(u_matrix * (yuv - u_offset), 0.0, 1.0), 1.0);
}
)";

GLuint Stage(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // Longer logs are cut to 511 characters and a NUL.
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

// Column-major RGB from (Y, Cb, Cr) less the offsets, scaled from the range to 0..1.
std::array<float, 9> Matrix(const YuvPlanes& picture) {
  // The weights of red and blue in luma; green gets the rest, so the three add up to 1.
  const float kr = picture.matrix == YuvMatrix::Bt709 ? 0.2126f : 0.299f;
  const float kb = picture.matrix == YuvMatrix::Bt709 ? 0.0722f : 0.114f;
  const float kg = 1.0f - kr - kb;
  // Limited range keeps luma in 16..235 and chroma in 16..240, spans of 219 and 224 steps. Luma
  // 235 gives (235 - 16) / 255 * 255 / 219 = 1.
  const float luma = picture.fullRange ? 1.0f : 255.0f / 219.0f;
  const float chroma = picture.fullRange ? 1.0f : 255.0f / 224.0f;
  // Each group of three is one column: what Y, Cb and Cr add to red, green and blue. For
  // full-range pictures with the 0.299 weight, Cr adds 2 * (1 - 0.299) = 1.402 to red.
  return {luma,
          luma,
          luma,
          0.0f,
          -chroma * 2.0f * kb * (1.0f - kb) / kg,
          chroma * 2.0f * (1.0f - kb),
          chroma * 2.0f * (1.0f - kr),
          -chroma * 2.0f * kr * (1.0f - kr) / kg,
          0.0f};
}

}  // namespace

GlYuvPainter::~GlYuvPainter() {
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  // The three textures are made in one call, so the first stands for all of them.
  if (planes_[0]) glDeleteTextures(3, planes_.data());
}

std::string GlYuvPainter::Build() {
  std::string error;
  const GLuint vertex = Stage(GL_VERTEX_SHADER, kVertex, error);
  // Compiled only after the vertex stage succeeded, so the error text is that of the first failure
  // and one check below covers both.
  const GLuint fragment = vertex ? Stage(GL_FRAGMENT_SHADER, kFragment, error) : 0;
  if (!fragment) {
    if (vertex) glDeleteShader(vertex);
    return "the picture shader does not compile: " + error;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    glDeleteProgram(program_);
    // Back to 0 so that the destructor does not delete the program a second time.
    program_ = 0;
    return "the picture shader does not link";
  }
  // Sampler units are stored in the program, so setting them once is enough; Draw binds plane i to
  // unit i in this same order.
  glUseProgram(program_);
  const char* samplers[] = {"u_y", "u_u", "u_v"};
  for (int unit = 0; unit < 3; ++unit)
    glUniform1i(glGetUniformLocation(program_, samplers[unit]), unit);
  matrix_ = glGetUniformLocation(program_, "u_matrix");
  offset_ = glGetUniformLocation(program_, "u_offset");
  glGenVertexArrays(1, &vertexArray_);
  glGenTextures(3, planes_.data());
  for (GLuint plane : planes_) {
    glBindTexture(GL_TEXTURE_2D, plane);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return "";
}

// Returns an empty string on success, and also on calls after a failed build, so that the caller
// logs that failure once and not for each picture.
std::string GlYuvPainter::Draw(const YuvPlanes& picture) {
  if (!picture.complete()) return "the picture's planes do not match its size";
  if (failed_) return "";  // reported when it first failed
  if (!program_) {
    if (std::string error = Build(); !error.empty()) {
      failed_ = true;
      return error;
    }
  }
  glUseProgram(program_);
  const std::array<const std::vector<std::uint8_t>*, 3> bytes = {&picture.y, &picture.u,
                                                                 &picture.v};
  for (std::size_t i = 0; i < 3; ++i) {
    const int width = i == 0 ? picture.width : picture.chromaWidth();
    const int height = i == 0 ? picture.height : picture.chromaHeight();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, planes_[i]);
    // Checked for each plane, as the chroma planes may have another size than luma.
    if (sizes_[i] == std::array<int, 2>{width, height}) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RED, GL_UNSIGNED_BYTE,
                      bytes[i]->data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   bytes[i]->data());
      sizes_[i] = {width, height};
    }
  }
  glUniformMatrix3fv(matrix_, 1, GL_FALSE, Matrix(picture).data());
  // The shader sees bytes as 0..1, so black level 16 becomes 16 / 255 and the neutral chroma 128
  // becomes 128 / 255.
  const float black = picture.fullRange ? 0.0f : 16.0f / 255.0f;
  glUniform3f(offset_, black, 128.0f / 255.0f, 128.0f / 255.0f);
  // The vertex array has no attributes. Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3),
  // a triangle that covers the whole viewport.
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return "";
}

}  // namespace platform
