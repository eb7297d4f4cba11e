/*
 * Matches the bare name, without `kBuiltinPrefix`, and hands out the primitive quad.
 */
#include "engine/assets/builtin_meshes.h"

#include "engine/render/primitive_mesh.h"

namespace engine {

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
  if (name != "quad") return nullptr;
  return PrimitiveMeshOf(PrimitiveShape::Quad);
}

}  // namespace engine
