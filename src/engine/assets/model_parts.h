#pragma once

#include <optional>
#include <string>
#include <string_view>

// A model file holds several assets; a reference names one of them after a '#':
// "Models/duck.gltf#mesh/0", "Models/duck.gltf#material/0", "Models/duck.gltf#texture/0" (in
// the shipped assets folder) or "duck#mesh/0" (the objects the packer makes of a model in a
// bundle). Meshes count every primitive of every mesh of the file in order, materials and
// textures (the file's pictures) in the file's order.
namespace engine {

struct ModelPart {
  enum class Kind { Mesh, Material, Texture };
  Kind kind = Kind::Mesh;
  std::size_t index = 0;
};

std::string ModelPartName(ModelPart part);  // "mesh/0"
std::optional<ModelPart> ParseModelPart(std::string_view text);

// "a.gltf#mesh/0" -> {"a.gltf", "mesh/0"}; a name without '#' has an empty part.
struct SplitAssetName {
  std::string_view file;
  std::string_view part;
};
SplitAssetName SplitAtPart(std::string_view name);

}  // namespace engine
