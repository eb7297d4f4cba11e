/*
 * Turns a model part into its text and back, and cuts an asset name at its '#'.
 */
#include "engine/assets/model_parts.h"

#include <charconv>

namespace engine {

std::string ModelPartName(ModelPart part) {
  const char* kind = part.kind == ModelPart::Kind::Mesh       ? "mesh/"
                     : part.kind == ModelPart::Kind::Material ? "material/"
                                                              : "texture/";
  return kind + std::to_string(part.index);
}

std::optional<ModelPart> ParseModelPart(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, slash);
  const std::string_view number = text.substr(slash + 1);
  ModelPart part;
  if (kind == "mesh")
    part.kind = ModelPart::Kind::Mesh;
  else if (kind == "material")
    part.kind = ModelPart::Kind::Material;
  else if (kind == "texture")
    part.kind = ModelPart::Kind::Texture;
  else
    return std::nullopt;
  // The number must use up the rest of the text: "mesh/12" gives index 12, while "mesh/",
  // "mesh/1x" and "mesh/-1" are refused.
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), part.index);
  if (number.empty() || error != std::errc() || end != number.data() + number.size())
    return std::nullopt;
  return part;
}

SplitAssetName SplitAtPart(std::string_view name) {
  // The first '#' cuts, so "a#b#c" gives "a" and "b#c". Both views point into the caller's text,
  // which has to outlive them.
  const auto hash = name.find('#');
  if (hash == std::string_view::npos) return {name, {}};
  return {name.substr(0, hash), name.substr(hash + 1)};
}

}  // namespace engine
