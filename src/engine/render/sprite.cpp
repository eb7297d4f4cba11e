/*
 * Validates the source rectangle and scale before building a sprite, then derives its local box
 * from them. Because `Create` admits only a positive pixelsPerUnit, `bounds` can divide by it
 * unchecked.
 */
#include "engine/render/sprite.h"

#include <sstream>

#include "platform/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
  std::string problem;
  if (!texture) {
    problem = "no texture";
  } else if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
             rect.xMax() > static_cast<float>(texture->width()) ||
             rect.yMax() > static_cast<float>(texture->height())) {
    std::ostringstream text;
    text << "rect " << rect << " does not lie inside the " << texture->width() << " x "
         << texture->height() << " texture";
    problem = text.str();
  } else if (!(pixelsPerUnit > 0.0f)) {
    // The negated comparison also catches NaN, which a test for `<= 0` would let through.
    problem = "pixelsPerUnit must be positive";
  }
  if (!problem.empty()) {
    platform::Log::Error("Sprite.Create: " + problem);
    return nullptr;
  }
  const Vector2 pivotPixels{pivot.x * rect.width, pivot.y * rect.height};
  return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivotPixels, pixelsPerUnit));
}

Bounds Sprite::bounds() const {
  const Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0.0f};
  const Vector3 lowerLeft{-pivot_.x / pixelsPerUnit_, -pivot_.y / pixelsPerUnit_, 0.0f};
  // Centre, then half size. A 100 x 50 rect at 100 pixels per unit with pivot (0.5, 0) has its
  // lower left at (-0.5, 0) and its centre at (0, 0.25).
  return {lowerLeft + size * 0.5f, size * 0.5f};
}

}  // namespace engine
