/*
 * Declares the OpenGL ES 3 device: the GL objects it owns, keyed by handle, and a copy of the
 * state it last set. Callers hold handles only, and the private structs keep the GL names and
 * sizes those stand for. The state copy is right only while nothing else changes the same state in
 * the context. Copying the device is ruled out, as two of them would delete the same objects.
 */
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "backends/backend_only.h"
#include "backends/graphics/gl_context.h"
#include "backends/graphics/gl_yuv_painter.h"
#include "platform/graphics/graphics_device.h"

namespace platform {

// The graphics device over OpenGL ES 3 on the context that is current when it is made (and
// stays current on this thread while it is used).
class GlGraphicsDevice : public GraphicsDevice {
 public:
  explicit GlGraphicsDevice(GlContext& context);
  ~GlGraphicsDevice() override;
  GlGraphicsDevice(const GlGraphicsDevice&) = delete;
  GlGraphicsDevice& operator=(const GlGraphicsDevice&) = delete;

  std::string description() const override;

  TextureHandle CreateTexture() override;
  void UploadTexture(TextureHandle texture, int width, int height,
                     std::span<const std::uint8_t> texels) override;
  void SetTextureAddressing(TextureHandle texture, TextureAddressing addressing) override;
  void DestroyTexture(TextureHandle texture) override;

  RenderTargetHandle CreateRenderTarget(int width, int height, bool depth) override;
  TextureHandle RenderTargetTexture(RenderTargetHandle target) const override;
  void DestroyRenderTarget(RenderTargetHandle target) override;

  void DrawYuvPicture(RenderTargetHandle target, const YuvPlanes& picture) override;

  MeshHandle CreateMesh() override;
  void UploadMesh(MeshHandle mesh, const MeshData& data, bool dynamic) override;
  void DestroyMesh(MeshHandle mesh) override;

  ShaderBuild CreateShader(std::string_view name, std::string_view vertexSource,
                           std::string_view fragmentSource) override;
  void DestroyShader(ShaderHandle shader) override;

  void BeginPass(RenderTargetHandle target, const PixelRect& viewport,
                 const ClearRequest& clear) override;
  void Draw(const DrawCall& call) override;

  ReadbackHandle StartReadback(RenderTargetHandle target, const PixelRect& area) override;
  bool ReadbackReady(ReadbackHandle readback) override;
  bool FinishReadback(ReadbackHandle readback, std::span<std::uint8_t> destination) override;

  void Present(RenderTargetHandle frame) override;

 private:
  struct Texture {
    GLuint id = 0;
    // The size of the allocated storage, 0 until the first upload; UploadTexture compares against
    // it to decide whether to reallocate.
    int width = 0;
    int height = 0;
  };
  struct RenderTarget {
    GLuint framebuffer = 0;
    // A handle into textures_, not a GL name, so the target can be sampled like other textures.
    TextureHandle color = 0;
    // Zero when the target was made without depth.
    GLuint depth = 0;
    int width = 0;
    int height = 0;
  };
  struct Mesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // Bytes allocated, not bytes in use; both capacities only grow.
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;
  };
  struct Program {
    GLuint id = 0;
    std::string name;
    // Locations by name, with -1 kept for unused names so that GL is asked once.
    std::unordered_map<std::string, GLint> uniforms;
  };
  struct Readback {
    GLuint buffer = 0;
    // Signalled when the copy into the buffer is done; deleted by FinishReadback or the
    // destructor.
    GLsync fence = nullptr;
    std::size_t bytes = 0;
  };

  void SetUniform(Program& program, const Uniform& uniform, int& textureUnit);
  void ApplyState(const DrawCall& call);

  // Not owned; it has to outlive the device.
  GlContext& context_;
  // One counter for all kinds of handle. It starts at 1, which leaves 0 free to mean none.
  std::uint32_t nextHandle_ = 1;
  std::unordered_map<TextureHandle, Texture> textures_;
  std::unordered_map<RenderTargetHandle, RenderTarget> targets_;
  std::unordered_map<MeshHandle, Mesh> meshes_;
  std::unordered_map<ShaderHandle, Program> programs_;
  std::unordered_map<ReadbackHandle, Readback> readbacks_;
  // Pack buffers of finished read-backs, kept for StartReadback to use again.
  std::vector<GLuint> spareBuffers_;
  GlYuvPainter pictures_;
  // The state last set, so that repeated draws do not repeat it.
  GLuint currentProgram_ = 0;
  int blend_ = -1;
  int depthTest_ = -1;
  int depthWrite_ = -1;
  int culling_ = -1;
  int colorWrite_ = -1;
  // compare, reference and write packed into one number; -1 when unknown.
  int stencil_ = -1;
};

}  // namespace platform
