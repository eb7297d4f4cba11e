/*
 * Moves a mesh's vertices from their stored rest positions by a band's level and writes the result
 * through WriteDeformedVertices. Start copies the rest positions, groups vertices that share a
 * position, and in vertex mode launches the routine that keeps picking new vertices. Update then
 * runs one of the two deformations, each computed from the rest positions so that displacement
 * does not pile up from frame to frame.
 */
#include "effects/motion/mesh_deform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "effects/motion/deformed_mesh.h"
#include "engine/audio/audio_spectrum.h"
#include "engine/engine.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

using engine::Vector3;

namespace {

// Positions closer than this are one welded position.
constexpr float kWeldDistance = 1e-4f;

// Welded positions by the cell of a grid of kWeldDistance they lie in: a position closer than
// kWeldDistance to a point lies in the point's cell or one of its 26 neighbours, so a weld looks
// at 27 cells instead of every welded position, and finds the same ones.
class WeldGrid {
 public:
  // The grid keeps a reference to the caller's list, so the list must outlive it, and a position
  // must be in the list before Add is given its index.
  explicit WeldGrid(const std::vector<Vector3>& welded) : welded_(welded) {}

  void Add(int index) { cells_[CellOf(welded_[index])].push_back(index); }

  // The welded positions closer than kWeldDistance to p, in the order they were added.
  std::vector<int> Near(const Vector3& p) const {
    std::vector<int> found;
    const Cell centre = CellOf(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto cell = cells_.find({centre[0] + dx, centre[1] + dy, centre[2] + dz});
          if (cell == cells_.end()) continue;
          for (int j : cell->second)
            if (Vector3::Distance(welded_[j], p) < kWeldDistance) found.push_back(j);
        }
    // Cells are visited in grid order; sorting the indices restores the order of adding.
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  using Cell = std::array<std::int64_t, 3>;
  // Different cells may share a hash, since the map still compares the whole cell.
  struct CellHash {
    std::size_t operator()(const Cell& c) const {
      return std::hash<std::int64_t>()(c[0] * 73856093 ^ c[1] * 19349663 ^ c[2] * 83492791);
    }
  };
  // Rounding down keeps cells equally wide across zero: -0.00005 falls in cell -1, where a plain
  // cast would put it in cell 0 together with 0.00005.
  static Cell CellOf(const Vector3& p) {
    return {static_cast<std::int64_t>(std::floor(p.x / kWeldDistance)),
            static_cast<std::int64_t>(std::floor(p.y / kWeldDistance)),
            static_cast<std::int64_t>(std::floor(p.z / kWeldDistance))};
  }

  const std::vector<Vector3>& welded_;
  std::unordered_map<Cell, std::vector<int>, CellHash> cells_;
};

}  // namespace

void MeshDeform::Start() {
  // The mode is fixed here, so a later change of DeformType has no effect on a started component.
  DeformTypePrivate = DeformType;
  deformingMeshFilter = GetComponent<engine::MeshFilter>();
  deformingMesh = TakeDeformedMesh(*this, "MeshDeform");
  if (!deformingMesh) return;
  originalVertices = deformingMesh->vertices();
  FindSameVert();
  displacedVertices = originalVertices;
  firstVertces.insert(firstVertces.end(), displacedVertices.begin(), displacedVertices.end());
  if (DeformTypePrivate == DefType::RandomVerticle) {
    // Draws one of 0, 1 and 2, to be moved until the routine makes its first pick; UpdateVertex
    // skips an index beyond the mesh's vertices.
    deformVertIndex = GetSeveralVerticles(1, 3);
    StartCoroutine(RefreshVertices());
  }
}

// Routines end with a disable; enabled again after its start, vertex mode picks again.
void MeshDeform::OnEnable() {
  if (!deformingMesh || DeformTypePrivate != DefType::RandomVerticle) return;
  // Stopping first keeps two refresh loops from running side by side.
  StopAllCoroutines();
  StartCoroutine(RefreshVertices());
}

engine::Routine MeshDeform::RefreshVertices() {
  co_await engine::WaitForSeconds(0.01);
  for (;;) {
    ChangeVert();
    co_await engine::WaitForSeconds(RandomVerticlesRefreshTime);
  }
}

// Builds the welded groups in two passes, appending to SharedV3 and SharedVert, which must be
// empty beforehand. For vertices at A, B, A the groups become {0, 2} and {1}, and
// VerticleDictionary becomes 0, 1, 0.
void MeshDeform::FindSameVert() {
  SharedV3.insert(SharedV3.end(), originalVertices.begin(), originalVertices.end());
  std::vector<Vector3> welded;
  WeldGrid grid(welded);
  for (const Vector3& p : SharedV3) {
    if (!grid.Near(p).empty()) continue;
    welded.push_back(p);
    grid.Add(static_cast<int>(welded.size()) - 1);
    SharedVert.emplace_back();
  }
  // Every vertex joins each welded position it lies close to; its own entry is the first of
  // them (on ordinary meshes there is exactly one).
  VerticleDictionary.assign(SharedV3.size(), 0);
  // This needs the complete grid, because a vertex can also lie close to a position welded after
  // it.
  for (std::size_t i = 0; i < SharedV3.size(); ++i) {
    const std::vector<int> near = grid.Near(SharedV3[i]);
    for (int j : near) SharedVert[j].push_back(static_cast<int>(i));
    VerticleDictionary[i] = near.front();
  }
}

std::vector<int> MeshDeform::GetSeveralVerticles(int Count, int Max) const {
  std::vector<int> drawn;
  // Repeated values are drawn again, so without this cap the loop could not end: asked for 5 out
  // of 3, it stops at 3.
  const int count = std::min(Count, Max);
  while (static_cast<int>(drawn.size()) < count) {
    const int value = engine::Random::Range(0, Max);
    if (std::find(drawn.begin(), drawn.end(), value) == drawn.end()) drawn.push_back(value);
  }
  return drawn;
}

void MeshDeform::ChangeVert() {
  // Resetting comes first because UpdateVertex writes just the picked groups; the previous ones
  // would otherwise stay displaced.
  ResetVert();
  ChooseVert(engine::Random::Range(RandomVerticlesCountMin, RandomVerticlesCountMax));
}

void MeshDeform::ResetVert() {
  // Only the working copy returns to rest here; the mesh receives these positions with the next
  // write.
  displacedVertices = firstVertces;
  if (deformingMesh) RecalculateShape(*deformingMesh);
}

void MeshDeform::ChooseVert(int max) {
  deformVertIndex = GetSeveralVerticles(max, static_cast<int>(SharedVert.size()));
}

// vM is the index of a welded group, not of a vertex; callers get it from VerticleDictionary.
void MeshDeform::SetMergedVert(std::vector<Vector3>& meshV, int vM, Vector3 v3) const {
  for (int vertex : SharedVert[vM]) meshV[vertex] = v3;
}

void MeshDeform::Update() {
  if (!deformingMesh) return;
  if (isSlowed) {
    const auto t = static_cast<float>(engine().time().timeSinceLevelLoad());
    bandA = t;
    timeDelta = t - bandB;
    // With timeEdge 0.5 and the last deformation at 2.0 seconds, a frame at 2.3 is skipped and one
    // at 2.5 deforms and restarts the interval.
    if (timeDelta < timeEdge) return;
    bandB = t;
  }
  if (DeformTypePrivate == DefType::RandomVerticle)
    UpdateVertex();
  else
    UpdatePerlin();
}

void MeshDeform::UpdateVertex() {
  const auto& spectrum = engine().system<engine::AudioSpectrum>();
  for (int k : deformVertIndex) {
    if (k < 0 || k >= static_cast<int>(originalVertices.size())) continue;
    audioVar = isSmooth ? spectrum.smoothedLevel(BandIndex) : spectrum.level(BandIndex);
    const Vector3& v = originalVertices[k];
    // At level 0.5 and speed 0.5 a vertex at (2, 0, 0) moves to (1.5, 0, 0).
    SetMergedVert(displacedVertices, VerticleDictionary[k], v - v * (audioVar * speed));
  }
  WriteDeformedVertices(*deformingMesh, displacedVertices);
}

void MeshDeform::UpdatePerlin() {
  // The scale divides the noise below, so zero is replaced; a larger scale gives a weaker
  // displacement.
  if (PerlinScale == 0.0f) PerlinScale = ZERO_SCALE;
  const float a = engine().system<engine::AudioSpectrum>().level(BandIndex);
  // The offsets add up the level, so at level 0 the noise pattern stands still instead of jumping
  // back.
  timex += a * speed;
  timey += a * speed;
  timez += a * speed;
  audioVar = a;
  const float grow = 1.0f + audioVar * PerlinResizeForce;
  for (std::size_t i = 0; i < originalVertices.size(); ++i) {
    const Vector3& v = originalVertices[i];
    // The axes are computed in order: y samples the noise at the new x, and z at the new x and y,
    // so reordering these lines changes the shape.
    const float x = v.x + engine::PerlinNoise3(v.x + timex, v.y + timex, v.z + timex) / PerlinScale;
    const float y = v.y + engine::PerlinNoise3(x + timey, v.y + timey, v.z + timey) / PerlinScale;
    const float z = v.z + engine::PerlinNoise3(x + timez, y + timez, v.z + timez) / PerlinScale;
    displacedVertices[i] = Vector3(x, y, z) * grow;
  }
  WriteDeformedVertices(*deformingMesh, displacedVertices);
}

void MeshDeform::OnDisable() {
  if (deformingMesh) WriteDeformedVertices(*deformingMesh, firstVertces);
}
