/*
 * Gives a filter its own editable mesh, starting from an empty one when none is set.
 */
#include "engine/render/mesh_filter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
  return copy_.Get(sharedMesh);
}

}  // namespace engine
