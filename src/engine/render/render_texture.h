#pragma once

#include <span>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "platform/graphics/yuv_planes.h"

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
  // A video picture of any size, drawn over the whole texture (scaled and converted to RGB on
  // the GPU) before the texture is next used; the CPU pixels stay as they were. Returns the
  // picture shown before, for its memory to be reused.
  platform::YuvPlanes ShowPicture(platform::YuvPlanes picture);
  // The last picture shown, if it is newer than the last pixels written.
  const platform::YuvPlanes* picture() const {
    return pictureCount_ == updateCount() && picture_.complete() ? &picture_ : nullptr;
  }

 private:
  int depth_;
  platform::YuvPlanes picture_;
  unsigned pictureCount_ = 0;  // the update that showed it
};

}  // namespace engine
