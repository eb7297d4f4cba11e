#pragma once

#include <span>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace engine {

// A texture that cameras draw into, with a depth buffer of `depth` bits (0, 16, 24 or 32). Its
// pixels are what the last frame (or capture) wrote; anyone may read them back.
class RenderTexture : public Texture {
 public:
  // Other depths are logged and replaced by 24.
  RenderTexture(int width, int height, int depth = 24);

  int depth() const { return depth_; }

  // The drawing side: a whole frame of pixels (row by row from the bottom), or a clear.
  void WritePixels(std::span<const Color32> pixels);
  void Clear(const Color& color);

 private:
  int depth_;
};

}  // namespace engine
