#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

// Deforms a mesh with a frequency band, in one of two modes:
// - RandomVerticle: every `RandomVerticlesRefreshTime` seconds the mesh returns to rest and a new
//   handful of vertices is picked; each frame those move towards the object's origin by the
//   band's level times `speed`, together with every vertex welded to them (sitting on the same
//   position), so the surface does not tear at seams.
// - Perlin: each frame every vertex is displaced by three-dimensional Perlin noise whose time
//   runs on with the band's current level, and the whole swells with that level.
// With `isSlowed` it deforms at most once every `timeEdge` seconds. Disabling it puts the mesh
// back at rest.
class MeshDeform : public engine::Component {
 public:
  enum class DefType { Perlin = 0, RandomVerticle = 1 };

  int BandIndex = 0;
  bool isSmooth = false;
  float speed = 0.5f;
  DefType DeformType = DefType::RandomVerticle;
  bool isSlowed = false;
  float timeEdge = 0.0f;
  int RandomVerticlesCountMin = 0;
  int RandomVerticlesCountMax = 0;
  float RandomVerticlesRefreshTime = 7.0f;
  float PerlinResizeForce = 0.1f;
  float PerlinScale = 7.0f;

  void FindSameVert();
  // `Count` distinct whole numbers from 0 to Max - 1 in the order drawn; empty when Count <= 0.
  // Asked for more than there are, it gives all of them.
  std::vector<int> GetSeveralVerticles(int Count, int Max) const;
  void UpdateVertex();
  void SetMergedVert(std::vector<engine::Vector3>& meshV, int vM, engine::Vector3 v3) const;
  void ChangeVert();
  void ResetVert();
  void ChooseVert(int max);
  void UpdatePerlin();

  // For tests and the benchmark: the welded groups and the vertices being moved now.
  const std::vector<std::vector<int>>& weldedGroups() const { return SharedVert; }
  const std::vector<int>& deformedVertices() const { return deformVertIndex; }

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine RefreshVertices();

  static constexpr float ZERO_SCALE = 1e-7f;
  DefType DeformTypePrivate = DefType::RandomVerticle;
  std::shared_ptr<engine::Mesh> deformingMesh;
  engine::MeshFilter* deformingMeshFilter = nullptr;
  std::vector<engine::Vector3> originalVertices;
  std::vector<engine::Vector3> displacedVertices;
  std::vector<engine::Vector3> firstVertces;
  std::vector<engine::Vector3> SharedV3;
  std::vector<std::vector<int>> SharedVert;
  std::vector<int> VerticleDictionary;
  std::vector<int> deformVertIndex;
  float bandA = 0.0f;
  float bandB = 0.0f;
  float timeDelta = 0.0f;
  float timex = 0.0f;
  float timey = 0.0f;
  float timez = 0.0f;
  float audioVar = 0.0f;
};
