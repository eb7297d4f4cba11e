#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace engine {

class Texture;

// An interface picture drawn straight from a texture (a 2D texture or a render texture); uvRect
// is the part of the texture shown, in texture coordinates.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine
