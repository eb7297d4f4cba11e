#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

// Makes compressed or unreadable textures readable (and so encodable): the pixels go through a
// temporary render texture into a new texture.
class DeCompressTexture2D {
 public:
  static std::shared_ptr<engine::Texture2D> DeCompress(const engine::Texture2D& source);
};
