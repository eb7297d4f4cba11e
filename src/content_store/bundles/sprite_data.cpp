/*
 * Reads, writes and builds sprite objects. ReadSpriteData turns the JSON text into a SpriteData
 * and checks only its shape; MakeSprite then loads the texture it names and lets the engine judge
 * the numbers against it. WriteSpriteData goes the other way, from the same structure to text.
 */
#include "content_store/bundles/sprite_data.h"

#include <nlohmann/json.hpp>

#include "platform/json/shortest_number.h"

namespace bundles {
namespace {

using ojson = nlohmann::ordered_json;

// Has to pass before elements are read by index: get<float>() on a string throws, and indexing
// past the end of a const array is undefined.
bool Numbers(const ojson& value, std::size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (const auto& v : value)
    if (!v.is_number()) return false;
  return true;
}

}  // namespace

platform::Result<SpriteData> ReadSpriteData(std::string_view text) {
  using R = platform::Result<SpriteData>;
  if (text.size() > kMaxSpriteBytes)
    return R::Failure("the sprite has " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(kMaxSpriteBytes) + " allowed");
  // With exceptions turned off, a syntax error gives a discarded value, which the next line
  // catches.
  const ojson json = ojson::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return R::Failure("the sprite is no JSON object");
  SpriteData sprite;
  for (const auto& [key, value] : json.items()) {
    // Each branch tests key and type together, so a known key with a wrong value, such as a rect
    // of three numbers, falls through to the last branch and is refused like an unknown key.
    if (key == "texture" && value.is_string()) {
      sprite.texture = value.get<std::string>();
    } else if (key == "rect" && Numbers(value, 4)) {
      sprite.rect = engine::Rect{value[0].get<float>(), value[1].get<float>(),
                                 value[2].get<float>(), value[3].get<float>()};
    } else if (key == "pivot" && Numbers(value, 2)) {
      sprite.pivot = {value[0].get<float>(), value[1].get<float>()};
    } else if (key == "pixelsPerUnit" && value.is_number()) {
      sprite.pixelsPerUnit = value.get<float>();
    } else {
      return R::Failure("the sprite's '" + key + "' is unknown or of the wrong type");
    }
  }
  // Catches both a missing "texture" key and an empty name.
  if (sprite.texture.empty()) return R::Failure("the sprite names no texture");
  return R::Success(std::move(sprite));
}

std::string WriteSpriteData(const SpriteData& sprite) {
  ojson json = {{"texture", sprite.texture}};
  using platform::ShortestNumber;
  // Left out when unset, so the sprite goes on meaning the whole texture, whatever its size.
  if (sprite.rect)
    json["rect"] = {ShortestNumber(sprite.rect->x), ShortestNumber(sprite.rect->y),
                    ShortestNumber(sprite.rect->width), ShortestNumber(sprite.rect->height)};
  json["pivot"] = {ShortestNumber(sprite.pivot.x), ShortestNumber(sprite.pivot.y)};
  json["pixelsPerUnit"] = ShortestNumber(sprite.pixelsPerUnit);
  return json.dump(2);
}

platform::Result<std::shared_ptr<engine::Sprite>> MakeSprite(
    std::string name, const SpriteData& data, const SpriteTextureLoader& loadTexture) {
  using R = platform::Result<std::shared_ptr<engine::Sprite>>;
  auto texture = loadTexture(data.texture);
  if (!texture) return R::Failure("texture \"" + data.texture + "\": " + texture.Error());
  const std::shared_ptr<engine::Texture2D>& pixels = texture.Value();
  // Without a rect, a texture of 256 by 128 pixels gives (0, 0, 256, 128), which is why the
  // texture is loaded first.
  const engine::Rect rect = data.rect.value_or(engine::Rect{
      0.0f, 0.0f, static_cast<float>(pixels->width()), static_cast<float>(pixels->height())});
  auto sprite = engine::Sprite::Create(pixels, rect, data.pivot, data.pixelsPerUnit);
  if (!sprite) return R::Failure("the rect, pivot or pixels per unit do not fit the texture");
  sprite->name = std::move(name);
  return R::Success(std::move(sprite));
}

}  // namespace bundles
