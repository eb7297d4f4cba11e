/*
 * Keeps a texture's size and pixel store in step and provides the address and block checks its
 * subclasses use before touching pixels. Sizes are forced to at least 1, so the wrapping in
 * `Address` never divides by zero.
 */
#include "engine/render/texture.h"

#include <string>

#include "platform/log.h"

namespace engine {
namespace {

int CheckedSide(int value, const char* kind, const char* side) {
  if (value > 0) return value;
  platform::Log::Error(std::string(kind) + ": invalid " + side + " " + std::to_string(value) +
                       ", using 1");
  return 1;
}

}  // namespace

// Only the pointer to `kind` is kept, so it must outlive the texture, as a string literal does. It
// has to be set before Reallocate, which may log it.
Texture::Texture(int width, int height, const char* kind) : kind_(kind) {
  Reallocate(width, height);
}

void Texture::Reallocate(int width, int height) {
  width_ = CheckedSide(width, kind_, "width");
  height_ = CheckedSide(height, kind_, "height");
  pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0));
}

int Texture::Address(int coordinate, int size) const {
  if (wrapMode == TextureWrapMode::Clamp)
    return coordinate < 0 ? 0 : (coordinate >= size ? size - 1 : coordinate);
  // The remainder keeps the sign of the coordinate, so negative results are shifted up: with size
  // 4, -1 becomes 3 and 5 becomes 1.
  const int wrapped = coordinate % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}

Color Texture::GetPixel(int x, int y) const {
  return PixelAt(Address(x, width_), Address(y, height_));
}

bool Texture::ContainsBlock(int x, int y, int blockWidth, int blockHeight) const {
  // A block of zero width or height passes, even at x equal to the texture's width.
  return blockWidth >= 0 && blockHeight >= 0 && x >= 0 && y >= 0 && x + blockWidth <= width_ &&
         y + blockHeight <= height_;
}

bool Texture::CheckBlock(int x, int y, int blockWidth, int blockHeight,
                         const char* operation) const {
  const bool inside = ContainsBlock(x, y, blockWidth, blockHeight);
  if (!inside) {
    platform::Log::Error(std::string(kind_) + "." + operation + ": block (" + std::to_string(x) +
                         ", " + std::to_string(y) + ", " + std::to_string(blockWidth) + " x " +
                         std::to_string(blockHeight) + ") is outside the " +
                         std::to_string(width_) + " x " + std::to_string(height_) + " texture");
  }
  return inside;
}

bool Texture::CheckCount(std::size_t count, int blockWidth, int blockHeight,
                         const char* operation) const {
  // A negative side would turn into a huge count here, so callers taking a block run CheckBlock
  // first.
  const std::size_t expected =
      static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight);
  if (count != expected) {
    platform::Log::Error(std::string(kind_) + "." + operation + ": " + std::to_string(count) +
                         " pixels given, " + std::to_string(expected) + " needed");
  }
  return count == expected;
}

}  // namespace engine
