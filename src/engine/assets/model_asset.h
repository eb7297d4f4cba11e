#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "platform/model/model_importer.h"

namespace engine {

// A whole model file: its node hierarchy with each node's pose, the meshes and materials its
// nodes draw, and its animations. `WholeModel` places it in a scene.
class ModelAsset : public Object {
 public:
  std::string name;
  std::vector<platform::ImportedNode> nodes;  // parents before children
  std::vector<platform::ImportedAnimation> animations;
  std::vector<std::shared_ptr<Mesh>> meshes;
  // One per mesh; null where the file gives the mesh no material.
  std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace engine
