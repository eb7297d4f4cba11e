#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "platform/result.h"

namespace bundles {

// A sprite object of a bundle: a texture object of the same bundle and the part of it drawn,
//   {"texture": "logo#texture", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}
// Without "rect" the sprite is the whole texture; the pivot defaults to the centre and the
// pixels per unit to 100.
struct SpriteData {
  std::string texture;
  std::optional<engine::Rect> rect;
  engine::Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
};

// A sprite has four keys; a text past this many bytes is refused before it is parsed.
inline constexpr std::size_t kMaxSpriteBytes = 4096;

platform::Result<SpriteData> ReadSpriteData(std::string_view json);
// Members in a fixed order, so the same sprite always gives the same bytes.
std::string WriteSpriteData(const SpriteData& sprite);

using SpriteTextureLoader =
    std::function<platform::Result<std::shared_ptr<engine::Texture2D>>(std::string_view name)>;
platform::Result<std::shared_ptr<engine::Sprite>> MakeSprite(
    std::string name, const SpriteData& data, const SpriteTextureLoader& loadTexture);

}  // namespace bundles
