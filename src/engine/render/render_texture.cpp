/*
 * Keeps the CPU side of a render texture: its pixels and a picture in YUV planes. Changes to
 * either raise the update count, by which users can notice new content.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace engine {
namespace {

int CheckedDepth(int depth) {
  if (depth == 0 || depth == 16 || depth == 24 || depth == 32) return depth;
  platform::Log::Warning("RenderTexture: unsupported depth buffer of " + std::to_string(depth) +
                         " bits, using 24");
  return 24;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height, "RenderTexture"), depth_(CheckedDepth(depth)) {}

void RenderTexture::WritePixels(std::span<const Color32> pixels) {
  // A wrong number of pixels leaves the texture and its count unchanged.
  if (!CheckCount(pixels.size(), width(), height(), "WritePixels")) return;
  std::copy(pixels.begin(), pixels.end(), this->pixels().begin());
  CountUpdate();
}

platform::YuvPlanes RenderTexture::ShowPicture(platform::YuvPlanes picture) {
  // The swap hands the previous picture back to the caller, so its buffers can be filled again.
  std::swap(picture_, picture);
  CountUpdate();
  // Taken after counting, so the two counts are equal until a later WritePixels or Clear moves on.
  pictureCount_ = updateCount();
  return picture;
}

void RenderTexture::Clear(const Color& color) {
  std::fill(pixels().begin(), pixels().end(), Color32(color));
  CountUpdate();
}

}  // namespace engine
