#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

// Crushes and swells a mesh with a frequency band: at level 0 every vertex sits at `MinDistance`
// of its rest position, at level 1 it is pushed `MaxDistance` against its normal, linearly in
// between. The normals are taken once, at start, in world directions while the positions are
// the object's own: they are combined as they are. Disabling it puts the mesh back at rest.
class MeshCrush : public engine::Component {
 public:
  bool isSmooth = false;
  int bandIndex = 0;
  float MaxDistance = 2.0f;
  float MinDistance = 0.3676f;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::MeshFilter* deformingMeshFilter = nullptr;
  std::shared_ptr<engine::Mesh> deformingMesh;
  std::vector<engine::Vector3> originalVertices;
  std::vector<engine::Vector3> displacedVertices;
  std::vector<engine::Vector3> normalsOfVerts;
  float AudioVar = 0.0f;
};
