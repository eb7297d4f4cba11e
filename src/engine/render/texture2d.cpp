/*
 * Reads and writes blocks of pixels held in main memory, checking the whole request before the
 * first pixel is touched. The writers here pass each colour through `Stored`, which applies the
 * format's alpha rule. None of them raises the update count; only `Apply` does, so a series of
 * writes can end in a single Apply.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <string>

#include "engine/render/render_texture.h"
#include "platform/log.h"

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture(width, height, "Texture2D"), format_(format) {}

Color32 Texture2D::Stored(Color32 color) const {
  // Alpha is forced when writing, so reads can return the stored pixels without looking at the
  // format.
  if (format_ == TextureFormat::RGB24) color.a = 255;
  return color;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (!Contains(x, y)) {
    platform::Log::Error("Texture2D.SetPixel: (" + std::to_string(x) + ", " + std::to_string(y) +
                         ") is outside the " + std::to_string(width()) + " x " +
                         std::to_string(height()) + " texture");
    return;
  }
  PixelAt(x, y) = Stored(Color32(color));
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width(), height()); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  std::vector<Color> colors;
  if (!CheckBlock(x, y, blockWidth, blockHeight, "GetPixels")) return colors;
  colors.reserve(static_cast<std::size_t>(blockWidth) * blockHeight);
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      colors.emplace_back(PixelAt(column, row));
  return colors;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  SetPixels(0, 0, width(), height(), colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
  // The order matters: CheckBlock rejects negative sides before CheckCount casts them to unsigned.
  // The short circuit also limits a bad call to one log line.
  if (!CheckBlock(x, y, blockWidth, blockHeight, "SetPixels") ||
      !CheckCount(colors.size(), blockWidth, blockHeight, "SetPixels")) {
    return;
  }
  // Colours are consumed row by row from the block's bottom row. For a 2 x 2 block at (1, 1),
  // colors[2] lands on pixel (1, 2).
  std::size_t next = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int column = x; column < x + blockWidth; ++column)
      PixelAt(column, row) = Stored(Color32(colors[next++]));
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (!CheckCount(colors.size(), width(), height(), "SetPixels32")) return;
  // Writes straight over the existing pixels without growing them, which needs the exact count
  // checked above.
  std::transform(colors.begin(), colors.end(), pixels().begin(),
                 [this](Color32 c) { return Stored(c); });
}

void Texture2D::Apply() { CountUpdate(); }

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  format_ = format;
  Reallocate(width, height);
}

void Texture2D::ReadPixels(const RenderTexture& source, const Rect& region, int destX, int destY) {
  // The casts cut toward zero, so 2.9 becomes 2 and -0.5 becomes 0; the bounds check then sees the
  // whole numbers.
  const int x = static_cast<int>(region.x);
  const int y = static_cast<int>(region.y);
  const int blockWidth = static_cast<int>(region.width);
  const int blockHeight = static_cast<int>(region.height);
  if (!source.ContainsBlock(x, y, blockWidth, blockHeight)) {
    platform::Log::Error("Texture2D.ReadPixels: the region lies outside the " +
                         std::to_string(source.width()) + " x " + std::to_string(source.height()) +
                         " render texture");
    return;
  }
  // Source and destination are both checked before copying, so a region that fits only one of them
  // changes nothing.
  if (!CheckBlock(destX, destY, blockWidth, blockHeight, "ReadPixels")) return;
  const std::vector<Color32>& from = source.GetPixels32();
  for (int row = 0; row < blockHeight; ++row) {
    // Index of the row's first pixel in the source's bottom-up array: with a source 8 wide, x 2
    // and y 1, row 0 starts at 10.
    const std::size_t rowStart = static_cast<std::size_t>(y + row) * source.width() + x;
    for (int column = 0; column < blockWidth; ++column)
      PixelAt(destX + column, destY + row) = Stored(from[rowStart + column]);
  }
}

}  // namespace engine
