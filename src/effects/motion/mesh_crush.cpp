/*
 * Blends each vertex, every frame, between a shrunken and a pushed position by a band's level.
 * Start stores the rest positions and directions that Update reads by the same index, and
 * OnDisable writes the rest positions back.
 */
#include "effects/motion/mesh_crush.h"

#include <algorithm>

#include "effects/motion/deformed_mesh.h"
#include "engine/audio/audio_spectrum.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

using engine::Vector3;

void MeshCrush::Start() {
  deformingMeshFilter = GetComponent<engine::MeshFilter>();
  deformingMesh = TakeDeformedMesh(*this, "MeshCrush");
  if (!deformingMesh) return;
  originalVertices = deformingMesh->vertices();
  // Update reads one normal per vertex, so the two counts have to match before the directions are
  // taken.
  if (deformingMesh->normals().size() != originalVertices.size())
    deformingMesh->RecalculateNormals();
  normalsOfVerts.clear();
  for (const Vector3& normal : deformingMesh->normals())
    normalsOfVerts.push_back(transform().TransformDirection(normal));
  displacedVertices = originalVertices;
}

void MeshCrush::Update() {
  if (!deformingMesh) return;
  const auto& spectrum = engine().system<engine::AudioSpectrum>();
  AudioVar = isSmooth ? spectrum.smoothedLevel(bandIndex) : spectrum.level(bandIndex);
  const float a = std::clamp(AudioVar, 0.0f, 1.0f);
  for (std::size_t i = 0; i < originalVertices.size(); ++i) {
    const Vector3& v = originalVertices[i];
    // With the default distances, a vertex at (1, 0, 0) with normal (1, 0, 0) has x 0.3676 at
    // level 0, -0.3162 at 0.5 and -1 at 1.
    displacedVertices[i] = Vector3::Lerp(v * MinDistance, v - normalsOfVerts[i] * MaxDistance, a);
  }
  WriteDeformedVertices(*deformingMesh, displacedVertices);
}

void MeshCrush::OnDisable() {
  if (deformingMesh) WriteDeformedVertices(*deformingMesh, originalVertices);
}
