/*
 * Turns handle-based calls into OpenGL ES 3 commands and keeps the GL objects behind the handles
 * in maps. Callers create textures, meshes, shaders and targets, open a pass with BeginPass and
 * issue Draw calls, which resolve the handles, set the fixed state that differs and draw by index.
 * Cached members mirror what GL was last told, so code that changes such state by another way has
 * to update or reset the mirror. Pixels come back through pack buffers with fences: StartReadback,
 * polling with ReadbackReady if wanted, then FinishReadback. Present copies a finished target to
 * the window.
 */
#include "backends/graphics/gl_graphics_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <variant>

#include "platform/log.h"

namespace platform {
namespace {

// These numbers tie two places together: CreateMesh points the vertex attributes at them, and
// CreateShader binds the attribute names to them before linking. One vertex array per mesh can
// therefore serve different shaders.
constexpr GLuint kPositionLocation = 0;
constexpr GLuint kNormalLocation = 1;
constexpr GLuint kUvLocation = 2;
constexpr GLuint kColorLocation = 3;

// GL has separate queries for programs and shaders, hence the flag. The reported length counts the
// closing NUL, which is trimmed at the end together with trailing newlines.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // Without a log the length is 0; one byte is still allocated, and the trimming loop then reduces
  // it to an empty string.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, log.data());
  else
    glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Zero and the error text when the stage does not compile.
GLuint CompileStage(GLenum stage, std::string_view source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The explicit length is needed because a string_view need not end in a NUL.
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // The log belongs to the shader object, so it is read before the shader is deleted.
  error = InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlGraphicsDevice::GlGraphicsDevice(GlContext& context) : context_(context) {
  // Rows are tightly packed. With GL's default alignment of 4, a plane 5 pixels wide at one byte
  // per pixel would be read as 8 bytes per row; GlYuvPainter uploads such planes and sets no
  // alignment itself.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Clockwise triangles count as front faces, the reverse of GL's default. The culling in
  // ApplyState depends on this.
  glFrontFace(GL_CW);
}

// Deletes whatever callers did not destroy themselves. The context must still be current, also for
// pictures_, whose own destructor runs after this body.
GlGraphicsDevice::~GlGraphicsDevice() {
  for (auto& [handle, readback] : readbacks_) {
    if (readback.fence) glDeleteSync(readback.fence);
    glDeleteBuffers(1, &readback.buffer);
  }
  if (!spareBuffers_.empty())
    glDeleteBuffers(static_cast<GLsizei>(spareBuffers_.size()), spareBuffers_.data());
  for (auto& [handle, mesh] : meshes_) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  }
  for (auto& [handle, program] : programs_) glDeleteProgram(program.id);
  // The colour textures are entries of textures_ and go with the loop below, so only the
  // framebuffer and the depth buffer are deleted here.
  for (auto& [handle, target] : targets_) {
    glDeleteFramebuffers(1, &target.framebuffer);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
  }
  for (auto& [handle, texture] : textures_) glDeleteTextures(1, &texture.id);
}

std::string GlGraphicsDevice::description() const {
  auto text = [](GLenum name) {
    // glGetString gives null on an error, which a std::string must not be built from.
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value ? value : "?");
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

// The texture has no storage until the first UploadTexture. The minifying filter has to be set:
// GL's default expects mipmaps, and a texture with level 0 alone would count as incomplete and
// sample as black.
TextureHandle GlGraphicsDevice::CreateTexture() {
  Texture texture;
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const TextureHandle handle = nextHandle_++;
  textures_.emplace(handle, texture);
  return handle;
}

// Replaces the whole image with RGBA texels of 4 bytes each. A 256 x 128 texture needs exactly
// 131072 bytes; any other amount is logged and leaves the old image in place.
void GlGraphicsDevice::UploadTexture(TextureHandle handle, int width, int height,
                                     std::span<const std::uint8_t> texels) {
  auto found = textures_.find(handle);
  if (found == textures_.end())
    return Log::Error(fmt::format("Graphics: upload to unknown texture {}", handle));
  Texture& texture = found->second;
  // The sign checks come first, so no negative number reaches the cast, and the cast comes first
  // in the product, so the multiplication is done in size_t and not in int.
  if (width <= 0 || height <= 0 || texels.size() != static_cast<std::size_t>(width) * height * 4)
    return Log::Error(fmt::format("Graphics: {} bytes do not make a {} x {} texture", texels.size(),
                                  width, height));
  glBindTexture(GL_TEXTURE_2D, texture.id);
  // A new texture has size 0 x 0, which the check above refuses, so the first upload always takes
  // the other branch and allocates. Later uploads of the same size reuse that storage.
  if (width == texture.width && height == texture.height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    texture.width = width;
    texture.height = height;
  }
}

// The wrap mode belongs to the texture object, so it survives later uploads, also those that
// change the size. Unknown handles are ignored.
void GlGraphicsDevice::SetTextureAddressing(TextureHandle handle, TextureAddressing addressing) {
  auto found = textures_.find(handle);
  if (found == textures_.end()) return;
  const GLint mode = addressing == TextureAddressing::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glBindTexture(GL_TEXTURE_2D, found->second.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void GlGraphicsDevice::DestroyTexture(TextureHandle handle) {
  auto found = textures_.find(handle);
  if (found == textures_.end()) return;
  glDeleteTextures(1, &found->second.id);
  textures_.erase(found);
}

// The colour attachment is an ordinary texture with a handle of its own, taken first: with the
// counter at 5, the texture gets 5 and the target 6. The new framebuffer stays bound on return, so
// drawing into another target needs a BeginPass afterwards.
RenderTargetHandle GlGraphicsDevice::CreateRenderTarget(int width, int height, bool depth) {
  RenderTarget target;
  target.width = width;
  target.height = height;
  target.color = CreateTexture();
  // The zeros do two jobs: the upload gives the attachment its storage, without which the
  // framebuffer would be incomplete, and the target starts as transparent black.
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * height * 4, 0);
  UploadTexture(target.color, width, height, clear);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                         textures_[target.color].id, 0);
  if (depth) {
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    // Depth and stencil share this one buffer, so a target made without depth has no stencil
    // either. Its contents are undefined until a pass clears them.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depth);
  }
  if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
      status != GL_FRAMEBUFFER_COMPLETE)
    Log::Error(fmt::format("Graphics: a {} x {} render target is incomplete (0x{:x})", width,
                           height, status));
  const RenderTargetHandle handle = nextHandle_++;
  targets_.emplace(handle, target);
  return handle;
}

// The target keeps ownership of the texture, whose handle stops resolving after
// DestroyRenderTarget. Zero stands for an unknown target.
TextureHandle GlGraphicsDevice::RenderTargetTexture(RenderTargetHandle handle) const {
  auto found = targets_.find(handle);
  return found == targets_.end() ? 0 : found->second.color;
}

void GlGraphicsDevice::DestroyRenderTarget(RenderTargetHandle handle) {
  auto found = targets_.find(handle);
  if (found == targets_.end()) return;
  glDeleteFramebuffers(1, &found->second.framebuffer);
  if (found->second.depth) glDeleteRenderbuffers(1, &found->second.depth);
  // Goes through DestroyTexture so that the entry in textures_ disappears along with the GL
  // object.
  DestroyTexture(found->second.color);
  targets_.erase(found);
}

void GlGraphicsDevice::DrawYuvPicture(RenderTargetHandle handle, const YuvPlanes& picture) {
  auto target = targets_.find(handle);
  if (target == targets_.end())
    return Log::Error(fmt::format("Graphics: a picture for unknown target {}", handle));
  // The pass this may interrupt goes on where it was afterwards.
  GLint framebuffer = 0;
  GLint viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, target->second.framebuffer);
  glViewport(0, 0, target->second.width, target->second.height);
  // Goes through ApplyState and not straight to GL, so that the cached state stays true. Depth is
  // off because the picture covers the target whatever depth it holds; the other fields keep
  // DrawCall's defaults.
  ApplyState({.depthTest = false, .depthWrite = false});
  if (std::string error = pictures_.Draw(picture); !error.empty()) Log::Error("Graphics: " + error);
  // The painter calls glUseProgram itself, past the cache. Storing its program here makes the next
  // Draw see a difference and bind its own shader again.
  currentProgram_ = pictures_.program();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

MeshHandle GlGraphicsDevice::CreateMesh() {
  Mesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glGenBuffers(1, &mesh.indexBuffer);
  // The vertex array records the index buffer binding and, with each glVertexAttribPointer call,
  // the vertex buffer bound at that moment. Both buffers are therefore bound after it and before
  // the attributes are described; Draw then needs the vertex array alone.
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The offset counts bytes within the bound vertex buffer; it is cast to a pointer only because
  // the GL signature asks for one.
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(kPositionLocation, 3, offsetof(Vertex, position));
  attribute(kNormalLocation, 3, offsetof(Vertex, normal));
  attribute(kUvLocation, 2, offsetof(Vertex, uv));
  attribute(kColorLocation, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
  const MeshHandle handle = nextHandle_++;
  meshes_.emplace(handle, mesh);
  return handle;
}

// Empty data writes nothing to the buffers but sets the index count to 0, which makes Draw skip
// the mesh.
void GlGraphicsDevice::UploadMesh(MeshHandle handle, const MeshData& data, bool dynamic) {
  auto found = meshes_.find(handle);
  if (found == meshes_.end())
    return Log::Error(fmt::format("Graphics: upload to unknown mesh {}", handle));
  Mesh& mesh = found->second;
  const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Binding an index buffer alters whichever vertex array is bound. With none bound, the uploads
  // below cannot swap the index buffer of another mesh.
  glBindVertexArray(0);
  // Rewriting within the buffers' size keeps them; growing reallocates.
  auto fill = [usage](GLenum kind, GLuint buffer, std::size_t bytes, const void* source,
                      std::size_t& capacity) {
    glBindBuffer(kind, buffer);
    // With 400 bytes reserved, 240 bytes overwrite the front, while 600 bytes reallocate and raise
    // the capacity to 600. The usage hint counts only for an upload that allocates. The buffer
    // name stays the same either way, so the vertex array remains valid.
    if (bytes <= capacity && bytes > 0) {
      glBufferSubData(kind, 0, static_cast<GLsizeiptr>(bytes), source);
    } else if (bytes > capacity) {
      glBufferData(kind, static_cast<GLsizeiptr>(bytes), source, usage);
      capacity = bytes;
    }
  };
  fill(GL_ARRAY_BUFFER, mesh.vertexBuffer, data.vertices.size() * sizeof(Vertex),
       data.vertices.data(), mesh.vertexCapacity);
  fill(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer, data.indices.size() * sizeof(std::uint32_t),
       data.indices.data(), mesh.indexCapacity);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
}

void GlGraphicsDevice::DestroyMesh(MeshHandle handle) {
  auto found = meshes_.find(handle);
  if (found == meshes_.end()) return;
  glDeleteVertexArrays(1, &found->second.vertexArray);
  glDeleteBuffers(1, &found->second.vertexBuffer);
  glDeleteBuffers(1, &found->second.indexBuffer);
  meshes_.erase(found);
}

// Gives a handle with empty text, or 0 with a message that names the shader and the step that
// failed. The GL objects made on the way are deleted after a failure.
ShaderBuild GlGraphicsDevice::CreateShader(std::string_view name, std::string_view vertexSource,
                                           std::string_view fragmentSource) {
  std::string error;
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex)
    return {0, fmt::format("Shader '{}': the vertex stage does not compile: {}", name, error)};
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return {0, fmt::format("Shader '{}': the fragment stage does not compile: {}", name, error)};
  }
  Program program;
  program.id = glCreateProgram();
  program.name = std::string(name);
  glAttachShader(program.id, vertex);
  glAttachShader(program.id, fragment);
  // Attribute locations take effect at link time, so they are bound before glLinkProgram. Naming
  // an attribute the shader does not have is no error.
  glBindAttribLocation(program.id, kPositionLocation, "a_position");
  glBindAttribLocation(program.id, kNormalLocation, "a_normal");
  glBindAttribLocation(program.id, kUvLocation, "a_uv");
  glBindAttribLocation(program.id, kColorLocation, "a_color");
  glLinkProgram(program.id);
  // Deleting an attached shader only marks it; GL frees it once the program is gone.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = InfoLog(program.id, true);
    glDeleteProgram(program.id);
    return {0, fmt::format("Shader '{}' does not link: {}", name, error)};
  }
  const ShaderHandle handle = nextHandle_++;
  programs_.emplace(handle, std::move(program));
  return {handle, {}};
}

void GlGraphicsDevice::DestroyShader(ShaderHandle handle) {
  auto found = programs_.find(handle);
  if (found == programs_.end()) return;
  // Forgetting the id makes the next Draw call glUseProgram, even if GL gives the same number to a
  // later program.
  if (currentProgram_ == found->second.id) currentProgram_ = 0;
  glDeleteProgram(found->second.id);
  programs_.erase(found);
}

// Directs later draws to the target and clears it on request. A handle that is not in targets_
// selects framebuffer 0, the context's default one. A pass has no closing call: the binding and
// viewport hold until something changes them.
void GlGraphicsDevice::BeginPass(RenderTargetHandle handle, const PixelRect& viewport,
                                 const ClearRequest& clear) {
  auto found = targets_.find(handle);
  glBindFramebuffer(GL_FRAMEBUFFER, found == targets_.end() ? 0 : found->second.framebuffer);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  if (!clear.color && !clear.depth) return;
  // A clear covers the viewport only, as a camera with a partial viewport expects.
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the scissor box but not the viewport, so the same rectangle is set for both.
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  GLbitfield mask = 0;
  if (clear.color) {
    // glClear also obeys the write masks, so an earlier draw with colour writes off would block
    // it. The cached value is changed along with the mask.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    colorWrite_ = 1;
    glClearColor(clear.colorValue[0], clear.colorValue[1], clear.colorValue[2],
                 clear.colorValue[3]);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (clear.depth) {
    glDepthMask(GL_TRUE);
    depthWrite_ = 1;
    // An earlier draw may have left the stencil mask at 0, which would keep the old values. The
    // mask set here may not fit the cached stencil state, so that is marked unknown and the next
    // draw sets it up afresh.
    glStencilMask(0xff);
    glClearStencil(0);
    stencil_ = -1;
    mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  // Left on, the scissor box would also cut later draws and the copy in Present.
  glDisable(GL_SCISSOR_TEST);
}

// Acts on the program in use, so Draw calls glUseProgram first. The caller's textureUnit is the
// next free unit and moves on with each texture set: two textures get units 0 and 1.
void GlGraphicsDevice::SetUniform(Program& program, const Uniform& uniform, int& textureUnit) {
  // Looked up once per name (array elements such as "lights[2]" included); -1 when unused.
  auto slot = program.uniforms.find(uniform.name);
  if (slot == program.uniforms.end())
    slot = program.uniforms
               .emplace(uniform.name, glGetUniformLocation(program.id, uniform.name.c_str()))
               .first;
  const GLint location = slot->second;
  // An unused name returns before it can take a texture unit.
  if (location < 0) return;
  std::visit(
      [&](const auto& value) {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, float>) {
          glUniform1f(location, value);
        } else if constexpr (std::is_same_v<Value, int>) {
          glUniform1i(location, value);
        } else if constexpr (std::is_same_v<Value, std::array<float, 4>>) {
          glUniform4fv(location, 1, value.data());
        } else if constexpr (std::is_same_v<Value, Matrix>) {
          // GL_FALSE passes the numbers untransposed, so the matrix has to be stored column by
          // column.
          glUniformMatrix4fv(location, 1, GL_FALSE, value.data());
        } else {
          auto texture = textures_.find(value.texture);
          if (texture == textures_.end()) return;
          glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
          glBindTexture(GL_TEXTURE_2D, texture->second.id);
          glUniform1i(location, textureUnit++);
        }
      },
      uniform.value);
}

// Compares each cached value with the wanted one and calls GL only on a difference. The caches
// start at -1, unlike the 0 or 1 of a flag, so their first use reaches GL.
void GlGraphicsDevice::ApplyState(const DrawCall& call) {
  auto toggle = [](int& current, auto wanted, auto apply) {
    if (current == static_cast<int>(wanted)) return;
    current = static_cast<int>(wanted);
    apply(wanted);
  };
  // Drawing alpha 0.5 over a target alpha of 0 stores 0.5; a second such layer stores 0.5 + 0.5 *
  // 0.5 = 0.75.
  toggle(blend_, call.blend == BlendMode::Alpha, [](bool on) {
    if (on) {
      glEnable(GL_BLEND);
      // Colour blends by alpha; the target's alpha accumulates coverage, so a captured frame
      // over a clear background stays opaque where something opaque was drawn.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  });
  // GL writes no depth while the depth test is off, so depthWrite has an effect only together with
  // depthTest.
  toggle(depthTest_, call.depthTest,
         [](bool on) { on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); });
  toggle(depthWrite_, call.depthWrite, [](bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); });
  // With clockwise fronts, culling the back drops triangles that appear counter-clockwise.
  toggle(culling_, static_cast<int>(call.culling), [](int culling) {
    if (culling == static_cast<int>(FaceCulling::None)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(culling == static_cast<int>(FaceCulling::Back) ? GL_BACK : GL_FRONT);
    }
  });
  toggle(colorWrite_, call.colorWrite, [](bool on) {
    const GLboolean mask = on ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
  });
  const StencilState& stencil = call.stencil;
  // The write flag takes bit 0, the reference bits 1 to 8 and the comparison the bits from 9 up,
  // so different settings give different numbers. Comparison 3 with reference 5 and writing on
  // gives 1536 + 10 + 1 = 1547.
  const int packed = (static_cast<int>(stencil.compare) << 9) | ((stencil.reference & 0xff) << 1) |
                     (stencil.write ? 1 : 0);
  toggle(stencil_, packed, [&stencil](int) {
    if (stencil.compare == StencilCompare::Disabled) {
      glDisable(GL_STENCIL_TEST);
      return;
    }
    // Indexed by the numeric value of StencilCompare, so the order here has to follow that enum.
    static constexpr GLenum kFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(kFunctions[static_cast<int>(stencil.compare)], stencil.reference & 0xff, 0xff);
    // The stored value is replaced by the reference only where both the stencil and the depth test
    // pass.
    glStencilOp(GL_KEEP, GL_KEEP, stencil.write ? GL_REPLACE : GL_KEEP);
    glStencilMask(stencil.write ? 0xff : 0x00);
  });
}

// Skips the call without a message when the shader or mesh is unknown or no index is left to draw.
void GlGraphicsDevice::Draw(const DrawCall& call) {
  auto program = programs_.find(call.shader);
  auto mesh = meshes_.find(call.mesh);
  if (program == programs_.end() || mesh == meshes_.end()) return;
  // An index count of 0 means the rest of the mesh, and larger requests are cut to what exists.
  // With 36 indices, a first index of 30 and a count of 12, 6 are drawn, starting at byte 30 * 4 =
  // 120 of the index buffer.
  const GLsizei available = mesh->second.indexCount - static_cast<GLsizei>(call.firstIndex);
  const GLsizei count =
      call.indexCount == 0 ? available : std::min(available, static_cast<GLsizei>(call.indexCount));
  if (count <= 0) return;
  if (currentProgram_ != program->second.id) {
    glUseProgram(program->second.id);
    currentProgram_ = program->second.id;
  }
  ApplyState(call);
  int textureUnit = 0;
  for (const Uniform& uniform : call.uniforms) SetUniform(program->second, uniform, textureUnit);
  glBindVertexArray(mesh->second.vertexArray);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::size_t>(call.firstIndex) *
                                               sizeof(std::uint32_t)));
  // Keeps later index buffer bindings from altering this mesh's vertex array.
  glBindVertexArray(0);
}

// Queues a copy of the area into a buffer and returns without waiting for the GPU. Zero means the
// request was refused.
ReadbackHandle GlGraphicsDevice::StartReadback(RenderTargetHandle handle, const PixelRect& area) {
  auto target = targets_.find(handle);
  if (target == targets_.end() || area.width <= 0 || area.height <= 0) {
    Log::Error(fmt::format("Graphics: cannot read back target {}", handle));
    return 0;
  }
  Readback readback;
  readback.bytes = static_cast<std::size_t>(area.width) * area.height * 4;
  if (spareBuffers_.empty()) {
    glGenBuffers(1, &readback.buffer);
  } else {
    readback.buffer = spareBuffers_.back();
    spareBuffers_.pop_back();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->second.framebuffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffer);
  GLint64 size = 0;
  // A fresh buffer reports size 0 and a spare one may come from an area of another size; both get
  // new storage here, while a spare of the right size keeps its own. A 640 x 360 area needs 921600
  // bytes.
  glGetBufferParameteri64v(GL_PIXEL_PACK_BUFFER, GL_BUFFER_SIZE, &size);
  if (static_cast<std::size_t>(size) != readback.bytes)
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(readback.bytes), nullptr,
                 GL_STREAM_READ);
  // With a pack buffer bound, the last argument is an offset into it, so nullptr means its start
  // and not client memory.
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // The fence follows the copy in the command stream, so it is signalled once the pixels are in
  // the buffer. The flush sends both on their way, which ReadbackReady relies on because it polls
  // without flushing.
  readback.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  const ReadbackHandle result = nextHandle_++;
  readbacks_.emplace(result, readback);
  return result;
}

// Polls with a timeout of 0 and so does not block. An unknown or already finished handle gives
// false, so a loop waiting on one would not end.
bool GlGraphicsDevice::ReadbackReady(ReadbackHandle handle) {
  auto found = readbacks_.find(handle);
  if (found == readbacks_.end()) return false;
  const GLenum state = glClientWaitSync(found->second.fence, 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

// Waits for the copy if it is still running, then hands the pixels over. It may be called without
// polling first.
bool GlGraphicsDevice::FinishReadback(ReadbackHandle handle, std::span<std::uint8_t> destination) {
  auto found = readbacks_.find(handle);
  if (found == readbacks_.end()) return false;
  Readback readback = found->second;
  // The handle is spent from here on, whatever the outcome.
  readbacks_.erase(found);
  constexpr GLuint64 kSecond = 1'000'000'000;
  // The timeout is in nanoseconds. After a timeout the work goes on, since mapping a buffer
  // without the unsynchronized flag waits for pending writes itself.
  if (glClientWaitSync(readback.fence, GL_SYNC_FLUSH_COMMANDS_BIT, 10 * kSecond) ==
      GL_TIMEOUT_EXPIRED)
    Log::Warning("Graphics: a read-back waited ten seconds for the GPU");
  glDeleteSync(readback.fence);
  // The buffer joins the spares before it is read; nothing takes a spare until this method has
  // returned.
  spareBuffers_.push_back(readback.buffer);
  // An empty destination drops the pixels and counts as success, which lets a caller abandon a
  // read-back and still recycle its buffer.
  if (destination.empty()) return true;
  if (destination.size() != readback.bytes) {
    Log::Error(fmt::format("Graphics: a read-back of {} bytes does not fit {} bytes",
                           readback.bytes, destination.size()));
    return false;
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, readback.buffer);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                        static_cast<GLsizeiptr>(readback.bytes), GL_MAP_READ_BIT);
  if (mapped) {
    std::memcpy(destination.data(), mapped, readback.bytes);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  } else {
    Log::Error("Graphics: a read-back buffer cannot be mapped");
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return mapped != nullptr;
}

// Without a window, or with an unknown target, it only flushes the queued commands.
void GlGraphicsDevice::Present(RenderTargetHandle frame) {
  auto found = targets_.find(frame);
  if (!context_.hasWindow() || found == targets_.end()) {
    glFlush();
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, found->second.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Copies the whole target over the whole window, stretching it with linear filtering when the
  // sizes differ.
  glBlitFramebuffer(0, 0, found->second.width, found->second.height, 0, 0, context_.drawableWidth(),
                    context_.drawableHeight(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
  context_.SwapBuffers();
}

}  // namespace platform
