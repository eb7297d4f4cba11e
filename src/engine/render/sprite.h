#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/texture2d.h"

namespace engine {

// A rectangle of a texture drawn as a flat picture, placed by its pivot.
class Sprite : public Object {
 public:
  // `rect` in pixels of the texture, `pivot` as a fraction of the rect (0.5, 0.5 is the centre).
  // Null (and logged) without a texture, for an empty rect, a rect outside the texture or a
  // non-positive pixelsPerUnit.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const Vector2& pivot, float pixelsPerUnit = 100.0f);

  std::string name;

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  // In pixels from the rect's lower left corner.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Pixels of the rect kept unstretched when an interface image is drawn sliced: left, bottom,
  // right, top (x, y, z, w).
  Vector4 border() const { return border_; }
  void SetBorder(const Vector4& value) { border_ = value; }
  // In the sprite's own space (world units, pivot at the origin), flat in z.
  Bounds bounds() const;

 private:
  Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
         float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace engine
