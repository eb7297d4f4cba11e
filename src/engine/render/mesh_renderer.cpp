/*
 * Takes the local box from the MeshFilter beside the renderer; without a filter or mesh there is
 * no box.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_filter.h"

namespace engine {

std::optional<Bounds> MeshRenderer::localBounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return std::nullopt;
  return filter->sharedMesh->bounds();
}

}  // namespace engine
