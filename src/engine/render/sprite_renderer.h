/*
 * Supplies the sprite's own box as the renderer's local geometry, or none while no sprite is set;
 * the tint defaults to white.
 */
#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Draws a sprite tinted by `color`.
class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();

 protected:
  std::optional<Bounds> localBounds() const override {
    if (!sprite) return std::nullopt;
    return sprite->bounds();
  }
};

}  // namespace engine
