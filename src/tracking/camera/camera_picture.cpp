/*
 * Converts a packed RGB camera picture into the texture's RGBA pixels row by row, flipping the row
 * order and optionally reversing each row in place. The texture must already have the frame's
 * width and height, as the target offsets are computed from the frame alone.
 */
#include "tracking/camera/camera_picture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render/texture2d.h"
#include "platform/tracking/camera_frame.h"

namespace tracking {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the row conversion packs red into the low byte of each pixel word");
static_assert(sizeof(engine::Color32) == 4);

// Four pixels at a time from three whole words: about twice as fast as byte by byte.
void RgbRowToRgba(const std::uint8_t* rgb, std::uint32_t* rgba, std::size_t width) {
  constexpr std::uint32_t kOpaque = 0xFF000000u;
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4, rgb += 12) {
    std::uint32_t w[3];
    // The copy avoids unaligned word reads. The three words hold R0 G0 B0 R1, G1 B1 R2 G2 and B2
    // R3 G3 B3, low byte first; the stray fourth byte of each pixel is overwritten by the opaque
    // alpha.
    std::memcpy(w, rgb, sizeof w);
    rgba[x] = w[0] | kOpaque;
    rgba[x + 1] = (w[0] >> 24) | (w[1] << 8) | kOpaque;
    rgba[x + 2] = (w[1] >> 16) | (w[2] << 16) | kOpaque;
    rgba[x + 3] = (w[2] >> 8) | kOpaque;
  }
  // Takes the last one to three pixels, so nothing is read past the row: a width of 6 is one block
  // and two single pixels.
  for (; x < width; ++x, rgb += 3)
    rgba[x] =
        std::uint32_t{rgb[0]} | std::uint32_t{rgb[1]} << 8 | std::uint32_t{rgb[2]} << 16 | kOpaque;
}

}  // namespace

void CopyCameraPicture(const platform::CameraFrame& frame, engine::Texture2D& texture,
                       bool mirrored) {
  const std::span<engine::Color32> pixels = texture.GetPixelData();
  const auto width = static_cast<std::size_t>(frame.width);
  for (int row = 0; row < frame.height; ++row) {
    const std::size_t targetRow = static_cast<std::size_t>(frame.height - 1 - row);
    auto* target = reinterpret_cast<std::uint32_t*>(pixels.data() + targetRow * width);
    RgbRowToRgba(frame.rgb.data() + static_cast<std::size_t>(row) * width * 3, target, width);
    if (mirrored) std::reverse(target, target + width);
  }
  texture.Apply();
}

}  // namespace tracking
