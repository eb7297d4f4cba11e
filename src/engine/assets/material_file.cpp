/*
 * Reads a material from its JSON form and writes one back. Reading has two stages: `Parse` settles
 * the top level, so that later code can look keys up without checking again, then
 * `VisitProperties` hands each property to a visitor that tells its kind from the shape of the
 * value. The first failure at either stage ends the read with a message.
 */
#include "engine/assets/material_file.h"

#include <nlohmann/json.hpp>

#include "platform/json/shortest_number.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;
// Read into sorted maps: an ordered object's insertion searches all keys it has so far.
using SortedJson = nlohmann::json;

// The file with its top level checked.
platform::Result<SortedJson> Parse(std::string_view text) {
  using R = platform::Result<SortedJson>;
  // Tested before parsing, so that an oversized text costs no parsing work.
  if (text.size() > kMaxMaterialBytes)
    return R::Failure("the material file has " + std::to_string(text.size()) +
                      " bytes, more than the " + std::to_string(kMaxMaterialBytes) + " allowed");
  // The last argument turns exceptions off; malformed text comes back as a discarded value, caught
  // by the next test.
  SortedJson json = SortedJson::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object())
    return R::Failure("the material file is no JSON object");
  for (const auto& [key, value] : json.items())
    if (key != "shader" && key != "renderQueue" && key != "properties")
      return R::Failure("unknown key '" + key + "' in the material file");
  if (!json.contains("shader") || !json["shader"].is_string())
    return R::Failure("the material file needs a text 'shader'");
  if (json.contains("renderQueue") && !json["renderQueue"].is_number_integer())
    return R::Failure("'renderQueue' expects an int");
  if (json.contains("properties") && !json["properties"].is_object())
    return R::Failure("'properties' expects an object");
  // Refused here, before a single texture is loaded.
  if (json.contains("properties") && json["properties"].size() > kMaxMaterialProperties)
    return R::Failure("the material has " + std::to_string(json["properties"].size()) +
                      " properties, more than the " + std::to_string(kMaxMaterialProperties) +
                      " allowed");
  return R::Success(std::move(json));
}

// Empty when every visit succeeds.
template <class Visit>
std::string VisitProperties(const SortedJson& json, Visit&& visit) {
  // A file without properties is valid and reads like one with an empty object.
  if (!json.contains("properties")) return {};
  for (const auto& [property, value] : json["properties"].items())
    if (std::string failure = visit(property, value); !failure.empty())
      return "property '" + property + "': " + failure;
  return {};
}

constexpr const char* kValueForm = "expects a number, a colour [r, g, b, a] or {\"texture\": NAME}";

// Three channels or four; the reader supplies alpha 1 when the fourth is absent.
bool IsColour(const SortedJson& value) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
  for (const auto& channel : value)
    if (!channel.is_number()) return false;
  return true;
}

// Empty means "not a texture reference", so {"texture": ""} is refused with `kValueForm` like any
// other misfit. `contains` has to precede the lookup, because `[]` on a const object requires the
// key to exist.
std::string TextureName(const SortedJson& value) {
  if (!value.is_object() || value.size() != 1 || !value.contains("texture") ||
      !value["texture"].is_string())
    return {};
  return value["texture"].get<std::string>();
}

}  // namespace

platform::Result<std::shared_ptr<Material>> ReadMaterialFile(
    std::string name, std::string_view text, const MaterialTextureLoader& loadTexture) {
  using R = platform::Result<std::shared_ptr<Material>>;
  const auto json = Parse(text);
  if (!json) return R::Failure(json.Error());
  // `Parse` has made sure that "shader" is there and is a text.
  auto material = std::make_shared<Material>(json.Value()["shader"].get<std::string>());
  material->name = std::move(name);
  if (json.Value().contains("renderQueue"))
    material->renderQueue = json.Value()["renderQueue"].get<int>();
  const std::string failure = VisitProperties(
      json.Value(), [&](const std::string& property, const SortedJson& value) -> std::string {
        // The shape alone decides: 0.5 becomes a float, [1, 0, 0] an opaque red, {"texture":
        // "wood"} a texture. The property's name plays no part.
        if (value.is_number()) {
          material->SetFloat(property, value.get<float>());
        } else if (IsColour(value)) {
          material->SetColor(
              property, Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                              value.size() == 4 ? value[3].get<float>() : 1.0f});
        } else if (const std::string texture = TextureName(value); !texture.empty()) {
          auto loaded = loadTexture(texture);
          if (!loaded) return "texture '" + texture + "': " + loaded.Error();
          material->SetTexture(property, std::move(loaded).Value());
        } else {
          return kValueForm;
        }
        return {};
      });
  // The material filled so far is dropped, so callers never see one with some of its properties
  // missing.
  if (!failure.empty()) return R::Failure(failure);
  return R::Success(std::move(material));
}

std::string WriteMaterialFile(const std::string& shader, int renderQueue, const Color& color,
                              const std::string& mainTextureName) {
  ojson properties = ojson::object();
  // Four plain values in braces make a JSON array, the form `IsColour` accepts.
  properties["_Color"] = {platform::ShortestNumber(color.r), platform::ShortestNumber(color.g),
                          platform::ShortestNumber(color.b), platform::ShortestNumber(color.a)};
  // The double braces make an object with one member; a single pair would become an array of two
  // texts, which `TextureName` rejects. Without a name the property is left out, as an empty one
  // would not read back.
  if (!mainTextureName.empty()) properties["_MainTex"] = {{"texture", mainTextureName}};
  // The ordered type keeps the keys in the order given here, so equal materials are written as
  // equal text.
  ojson json = {
      {"shader", shader}, {"renderQueue", renderQueue}, {"properties", std::move(properties)}};
  return json.dump(2);
}

}  // namespace engine
