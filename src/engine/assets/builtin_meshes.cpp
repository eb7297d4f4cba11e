#include "engine/assets/builtin_meshes.h"

namespace engine {

std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
  if (name != "quad") return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string(kBuiltinPrefix) + "quad";
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 3, 2, 0, 2, 1});
  return mesh;
}

}  // namespace engine
