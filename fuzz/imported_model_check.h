#pragma once

#include "platform/model/model_importer.h"

namespace fuzz {

// Whether an imported model is whole: every index, material and picture it refers to exists and
// it has a mesh, so that what turns it into meshes and materials needs no checks.
inline bool IsWhole(const platform::ImportedModel& model) {
  for (const platform::ImportedMesh& mesh : model.meshes) {
    const std::size_t vertices = mesh.positions.size();
    if ((!mesh.normals.empty() && mesh.normals.size() != vertices) ||
        (!mesh.uvs.empty() && mesh.uvs.size() != vertices) || mesh.indices.size() % 3 != 0 ||
        mesh.material < -1 || mesh.material >= static_cast<int>(model.materials.size()))
      return false;
    for (std::uint32_t index : mesh.indices)
      if (index >= vertices) return false;
  }
  for (const platform::ImportedMaterial& material : model.materials)
    if (material.baseColorImage < -1 ||
        material.baseColorImage >= static_cast<int>(model.images.size()))
      return false;
  return !model.meshes.empty();
}

}  // namespace fuzz
