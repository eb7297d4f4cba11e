#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {

// How reads outside the texture are addressed.
enum class TextureWrapMode { Repeat, Clamp };

// An image asset: a size and 8-bit RGBA pixels, row by row from the bottom row up. Assets are
// shared (std::shared_ptr) between the components and materials that use them; `updateCount`
// lets a renderer tell when the pixels have changed.
class Texture : public Object {
 public:
  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  // The size of one pixel in texture coordinates.
  Vector2 texelSize() const {
    return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
  }
  // Grows each time new pixels are applied.
  unsigned updateCount() const { return updateCount_; }

  // Coordinates outside the texture follow `wrapMode`.
  Color GetPixel(int x, int y) const;
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  bool ContainsBlock(int x, int y, int blockWidth, int blockHeight) const;

 protected:
  // `kind` names the texture type in log lines. Non-positive sizes are logged and replaced by 1.
  Texture(int width, int height, const char* kind);
  // New size; every pixel becomes transparent black.
  void Reallocate(int width, int height);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Logs and returns false unless the block lies inside the texture.
  bool CheckBlock(int x, int y, int blockWidth, int blockHeight, const char* operation) const;
  // Logs and returns false unless `count` pixels fill the block.
  bool CheckCount(std::size_t count, int blockWidth, int blockHeight, const char* operation) const;
  Color32& PixelAt(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Color32& PixelAt(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }
  std::vector<Color32>& pixels() { return pixels_; }
  void CountUpdate() { ++updateCount_; }
  const char* kind() const { return kind_; }

 private:
  int Address(int coordinate, int size) const;

  const char* kind_;
  int width_ = 1;
  int height_ = 1;
  std::vector<Color32> pixels_;
  unsigned updateCount_ = 0;
};

}  // namespace engine
