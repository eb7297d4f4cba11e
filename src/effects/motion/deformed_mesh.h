#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector3.h"

namespace engine {
class Component;
class Mesh;
}  // namespace engine

// The mesh a deformer changes: its object's own copy of the mesh filter's mesh (so other objects
// showing the same mesh stay as they are). Null, with an error naming the component, when the
// object has no mesh filter or the filter no mesh.
std::shared_ptr<engine::Mesh> TakeDeformedMesh(engine::Component& deformer, const char* type);

// Writes new positions to a deformed mesh and recomputes its normals, its tangents (when it carries
// them and the texture coordinates to derive them from) and its bounds.
void WriteDeformedVertices(engine::Mesh& mesh, const std::vector<engine::Vector3>& vertices);
// The same recomputation without new positions.
void RecalculateShape(engine::Mesh& mesh);
