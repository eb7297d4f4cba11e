#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/model_asset.h"
#include "platform/result.h"

// A whole model as JSON, as bundles keep it beside the model's mesh and material objects:
//   {"nodes": [{"name", "parent", "translation", "rotation", "scale", "meshes": [0]}],
//    "meshes": [{"mesh": "cube#mesh/0", "material": "cube#material/0"}],
//    "animations": [{"name", "channels": [{"node", "path", "step", "times", "values"}]}]}
// in the engine's space; "path" is "translation", "rotation" or "scale", "material" may be null.
namespace engine {

struct ModelFileLoaders {
  std::function<platform::Result<std::shared_ptr<Mesh>>(std::string_view name)> mesh;
  std::function<platform::Result<std::shared_ptr<Material>>(std::string_view name)> material;
};

// `meshNames` and `materialNames` name each mesh of `model` and its material (empty: none).
std::string WriteModelFile(const platform::ImportedModel& model,
                           const std::vector<std::string>& meshNames,
                           const std::vector<std::string>& materialNames);
platform::Result<std::shared_ptr<ModelAsset>> ReadModelFile(std::string name, std::string_view json,
                                                            const ModelFileLoaders& load);

}  // namespace engine
