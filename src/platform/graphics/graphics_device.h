#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/graphics_types.h"
#include "platform/graphics/yuv_planes.h"

namespace platform {

// The GPU as the renderer uses it. Texture pixels are 8-bit rows from the bottom row up (the
// engine's order). Shaders are GLSL ES 3.00 sources whose vertex stage reads the attributes
// `a_position`, `a_normal`, `a_uv` and `a_color` (locations 0..3). Every call logs what fails
// and leaves the device usable.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // One-line description of the device (renderer and version), for the log.
  virtual std::string description() const = 0;

  virtual TextureHandle CreateTexture() = 0;
  // Replaces the texture's size and texels (RGBA, 4 bytes each).
  virtual void UploadTexture(TextureHandle texture, int width, int height,
                             std::span<const std::uint8_t> texels) = 0;
  virtual void SetTextureAddressing(TextureHandle texture, TextureAddressing addressing) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;

  // A colour texture with an optional depth buffer; its colour is usable as a texture.
  virtual RenderTargetHandle CreateRenderTarget(int width, int height, bool depth) = 0;
  virtual TextureHandle RenderTargetTexture(RenderTargetHandle target) const = 0;
  virtual void DestroyRenderTarget(RenderTargetHandle target) = 0;

  // Draws a video picture over the whole of `target`, scaled to it, converted to RGB on the GPU
  // by the picture's matrix and range. It may come between the draws of a pass: the pass goes on
  // afterwards as it was.
  virtual void DrawYuvPicture(RenderTargetHandle target, const YuvPlanes& picture) = 0;

  virtual MeshHandle CreateMesh() = 0;
  // `dynamic` hints that the mesh is rewritten often (every frame).
  virtual void UploadMesh(MeshHandle mesh, const MeshData& data, bool dynamic) = 0;
  virtual void DestroyMesh(MeshHandle mesh) = 0;

  virtual ShaderBuild CreateShader(std::string_view name, std::string_view vertexSource,
                                   std::string_view fragmentSource) = 0;
  virtual void DestroyShader(ShaderHandle shader) = 0;

  // Later draws go to `target` within `viewport`, after the clear.
  virtual void BeginPass(RenderTargetHandle target, const PixelRect& viewport,
                         const ClearRequest& clear) = 0;
  virtual void Draw(const DrawCall& call) = 0;

  // Starts copying a rectangle of a target to memory without waiting for the GPU. The copy sees
  // every draw issued before it.
  virtual ReadbackHandle StartReadback(RenderTargetHandle target, const PixelRect& area) = 0;
  virtual bool ReadbackReady(ReadbackHandle readback) = 0;
  // Copies the RGBA bytes (rows from the bottom) into `destination`, which holds exactly the
  // area, waiting for the GPU when not yet ready; frees the readback. An empty destination
  // discards the bytes. False (and nothing copied) for an unknown handle or a destination of
  // another size.
  virtual bool FinishReadback(ReadbackHandle readback, std::span<std::uint8_t> destination) = 0;

  // Hands the frame to the GPU (and, on a window, shows `frame` there).
  virtual void Present(RenderTargetHandle frame) = 0;
};

}  // namespace platform
