#include "effects/motion/deformed_mesh.h"

#include <string>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "platform/log.h"

std::shared_ptr<engine::Mesh> TakeDeformedMesh(engine::Component& deformer, const char* type) {
  auto* filter = deformer.GetComponent<engine::MeshFilter>();
  std::shared_ptr<engine::Mesh> mesh =
      filter && filter->sharedMesh ? filter->mesh() : std::shared_ptr<engine::Mesh>();
  if (!mesh)
    platform::Log::Error(std::string(type) + " on " + deformer.name() +
                         ": no mesh filter with a mesh to deform");
  else
    mesh->MarkDynamic();
  return mesh;
}

void RecalculateShape(engine::Mesh& mesh) {
  mesh.RecalculateNormals();
  // Tangents only for a mesh that carries them: they follow from its texture coordinates, and a
  // mesh without them has nothing that reads them.
  if (!mesh.tangents().empty() && !mesh.uv().empty()) mesh.RecalculateTangents();
  mesh.RecalculateBounds();
}

void WriteDeformedVertices(engine::Mesh& mesh, const std::vector<engine::Vector3>& vertices) {
  mesh.SetVertices(vertices);
  RecalculateShape(mesh);
}
