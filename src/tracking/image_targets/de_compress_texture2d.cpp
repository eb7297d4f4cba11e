/*
 * Writes a texture's pixels into a temporary render texture and reads the full area back into a
 * new texture of the same size, leaving the source untouched and handing the result to the caller.
 */
#include "tracking/image_targets/de_compress_texture2d.h"

#include "engine/math/rect.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

std::shared_ptr<engine::Texture2D> DeCompressTexture2D::DeCompress(
    const engine::Texture2D& source) {
  engine::RenderTexture temporary(source.width(), source.height(), 0);
  temporary.WritePixels(source.GetPixels32());
  auto readable = std::make_shared<engine::Texture2D>(source.width(), source.height());
  readable->ReadPixels(
      temporary,
      engine::Rect{0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())},
      0, 0);
  readable->Apply();
  return readable;
}
