#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

class RenderTexture;

// Pixel layouts of 8-bit textures. RGB24 keeps no alpha: its pixels read back opaque.
enum class TextureFormat { RGB24, RGBA32, ARGB32 };

// A texture whose pixels code reads and writes. Writes are seen by reads at once; Apply hands
// them to the renderer (counted in updateCount). Failed writes are logged and change nothing.
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  TextureFormat format() const { return format_; }

  void SetPixel(int x, int y, const Color& color);
  // The whole texture, or a block that lies inside it (else logged and empty).
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(std::span<const Color> colors);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  void SetPixels32(std::span<const Color32> colors);
  // The pixels themselves (rows from the bottom), for a writer that fills a whole picture every
  // frame without a copy in between; Apply hands the writes to the renderer. An RGB24 texture's
  // alpha must be left at 255.
  std::span<Color32> GetPixelData() { return pixels(); }
  void Apply();

  // New size and format; the pixels become transparent black.
  void Reinitialize(int width, int height, TextureFormat format);
  // Copies `region` (pixels, truncated to whole pixels) of a render texture to (destX, destY).
  void ReadPixels(const RenderTexture& source, const Rect& region, int destX, int destY);

 private:
  Color32 Stored(Color32 color) const;

  TextureFormat format_;
};

}  // namespace engine
