/*
 * Checks how MeshDeform groups vertices that share a position, moves them with the sound level and
 * puts them back when disabled. Deformer builds the object and keeps a copy of the resting
 * vertices, the test sets the remaining fields, and Frames then lets the component work at silence
 * or full level. Results are read through Shown and compared with rest, so Deformer has to be
 * called before either is used.
 */
#include "effects/motion/mesh_deform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/random.h"
#include "motion_fixture.h"

namespace {

using engine::Vector3;
using testing_effects::FacetedCube;
using testing_effects::WithMesh;
using DefType = MeshDeform::DefType;

class MeshDeformTest : public testing_effects::MotionTest {
 protected:
  // The object stays inactive while it is put together, so the component first becomes active with
  // its mesh and DeformType in place. Other fields can still be set afterwards, before the first
  // frame.
  MeshDeform& Deformer(DefType type, std::shared_ptr<engine::Mesh> mesh = FacetedCube()) {
    engine::GameObject& object = Object("deformed");
    object.SetActive(false);
    filter = &WithMesh(object, mesh);
    rest = mesh->vertices();
    auto* deform = object.AddComponent<MeshDeform>();
    deform->DeformType = type;
    object.SetActive(true);
    return *deform;
  }
  // Looks up sharedMesh on each call, because the component replaces it with a copy of its own
  // when it starts.
  const std::vector<Vector3>& Shown() const { return filter->sharedMesh->vertices(); }

  engine::MeshFilter* filter = nullptr;
  std::vector<Vector3> rest;
};

TEST_F(MeshDeformTest, TheCubesTwentyFourVerticesWeldIntoEightCornersOfThree) {
  MeshDeform& deform = Deformer(DefType::RandomVerticle);
  Frames(1);
  ASSERT_EQ(deform.weldedGroups().size(), 8u);
  std::set<int> all;
  for (const auto& group : deform.weldedGroups()) {
    ASSERT_EQ(group.size(), 3u);
    for (int v : group) {
      EXPECT_EQ(rest[v], rest[group[0]]);
      all.insert(v);
    }
  }
  // 8 groups of 3 could still repeat a vertex; 24 distinct indices show that each belongs to
  // exactly one group.
  EXPECT_EQ(all.size(), 24u);
}

// Positions a hair apart (below 1e-4) are one; 2e-4 apart they are two.
TEST_F(MeshDeformTest, WeldingJoinsOnlyPositionsCloserThanATenThousandth) {
  auto mesh = std::make_shared<engine::Mesh>();
  // The third vertex is 0.00015 from the second and 0.0002 from the first, so it stays alone. The
  // last two are 0.00009 apart and join.
  mesh->SetVertices({{0, 0, 0}, {0.00005f, 0, 0}, {0.0002f, 0, 0}, {1, 1, 1}, {1, 1, 1.00009f}});
  MeshDeform& deform = Deformer(DefType::Perlin, mesh);
  Frames(1);
  const std::vector<std::vector<int>> expected{{0, 1}, {2}, {3, 4}};
  EXPECT_EQ(deform.weldedGroups(), expected);
}

TEST_F(MeshDeformTest, APickedVertexMovesWithTheOthersOnItsCornerAndTheMeshKeepsItsSize) {
  engine::Random::InitState(3);
  MeshDeform& deform = Deformer(DefType::RandomVerticle);
  // The upper count is exclusive: 1 to 2 means exactly one pick. The picked list holds that one
  // index, though the whole corner moves.
  deform.RandomVerticlesCountMin = 1;
  deform.RandomVerticlesCountMax = 2;
  deform.speed = 0.5f;
  Loud();
  Frames(5);  // the first pick comes after 0.01 s
  ASSERT_EQ(deform.deformedVertices().size(), 1u);
  const int picked = deform.deformedVertices()[0];
  ASSERT_EQ(filter->sharedMesh->vertexCount(), 24);
  // Full level, speed 0.5: halfway to the origin, with its corner's two other vertices.
  const Vector3 moved = rest[picked] * 0.5f;
  int onCorner = 0;
  for (int v = 0; v < 24; ++v) {
    if (rest[v] == rest[picked]) {
      EXPECT_LT(Vector3::Distance(Shown()[v], moved), 1e-6f) << v;
      ++onCorner;
    } else {
      EXPECT_EQ(Shown()[v], rest[v]) << v;
    }
  }
  EXPECT_EQ(onCorner, 3);
  deform.SetEnabled(false);
  EXPECT_EQ(Shown(), rest) << "back at rest when disabled";
}

TEST_F(MeshDeformTest, ANewPickStartsFromRestEveryRefreshTime) {
  engine::Random::InitState(11);
  MeshDeform& deform = Deformer(DefType::RandomVerticle);
  deform.RandomVerticlesCountMin = 2;
  deform.RandomVerticlesCountMax = 3;
  deform.RandomVerticlesRefreshTime = 0.5f;
  Loud();
  std::set<std::vector<int>> picks;
  for (int i = 0; i < 8; ++i) {
    // 30 frames are 0.5 seconds, one refresh time, so each round sees a new pick.
    Frames(30);
    picks.insert(deform.deformedVertices());
    EXPECT_EQ(deform.deformedVertices().size(), 2u);
    // Only the picked corners are away from rest.
    int moved = 0;
    for (int v = 0; v < 24; ++v) moved += Shown()[v] == rest[v] ? 0 : 1;
    // Two picked corners of three vertices each. Corners left over from the previous pick would
    // push the count above 6.
    EXPECT_EQ(moved, 6);
  }
  EXPECT_GT(picks.size(), 2u);
}

TEST_F(MeshDeformTest, GetSeveralVerticlesDrawsDistinctNumbersInRangeAndEnds) {
  MeshDeform& deform = Deformer(DefType::Perlin);
  const struct {
    int count, max;
    std::size_t size;
  } cases[] = {{0, 5, 0}, {-2, 5, 0}, {3, 5, 3}, {5, 5, 5}, {9, 4, 4}, {1, 0, 0}};
  // The expected size is the count limited to 0..max: 9 of 4 gives 4, and -2 gives 0. Drawing
  // until 9 distinct numbers below 4 were found would not end.
  for (const auto& c : cases) {
    const std::vector<int> drawn = deform.GetSeveralVerticles(c.count, c.max);
    EXPECT_EQ(drawn.size(), c.size) << c.count << " of " << c.max;
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size());
    for (int n : drawn) {
      EXPECT_GE(n, 0);
      EXPECT_LT(n, c.max);
    }
  }
}

// Noise mode: in silence the noise's time stands, so the shape is displaced but still; with a
// level it moves on every frame and swells.
TEST_F(MeshDeformTest, NoiseModeStandsInSilenceAndBreathesWithTheLevel) {
  MeshDeform& deform = Deformer(DefType::Perlin);
  deform.PerlinScale = 4;
  deform.PerlinResizeForce = 0.5f;
  Frames(3);
  const std::vector<Vector3> still = Shown();
  EXPECT_NE(still, rest);
  for (std::size_t v = 0; v < rest.size(); ++v)
    EXPECT_LT(Vector3::Distance(still[v], rest[v]), std::sqrt(3.0f) * 1.05f / 4) << v;
  Frames(2);
  EXPECT_EQ(Shown(), still);
  Loud();
  Frames(2);
  const std::vector<Vector3> first = Shown();
  Frames(1);
  EXPECT_NE(Shown(), first);
  EXPECT_EQ(filter->sharedMesh->vertexCount(), 24);
  // Grown by half, give or take the noise (at most 1.05 / 4 on each axis).
  float radius = 0;
  for (const Vector3& v : Shown()) radius += v.Magnitude() / 24;
  // A resting corner is sqrt(0.75) = 0.866 from the centre, and half as much again is 1.299. Less
  // 0.4 for the noise, the limit is 0.899, still above the resting radius.
  EXPECT_GT(radius, std::sqrt(0.75f) * 1.5f - 0.4f);
  deform.SetEnabled(false);
  EXPECT_EQ(Shown(), rest);
}

TEST_F(MeshDeformTest, APerlinScaleOfZeroIsReplacedInsteadOfDividingByIt) {
  MeshDeform& deform = Deformer(DefType::Perlin);
  deform.PerlinScale = 0;
  Frames(3);
  // The component writes the replacement back into its own field, so the change is visible from
  // outside.
  EXPECT_FLOAT_EQ(deform.PerlinScale, 1e-7f);
  for (const Vector3& v : Shown())
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
}

TEST_F(MeshDeformTest, SlowedItDeformsAtMostOnceEveryTimeEdge) {
  MeshDeform& deform = Deformer(DefType::Perlin);
  deform.isSlowed = true;
  deform.timeEdge = 0.5f;
  Loud();
  Frames(1);  // started: the object's own mesh copy is made
  int deformations = 0;
  // Read after the first frame, so that making the copy is not counted as a deformation.
  unsigned last = filter->sharedMesh->changeCount();
  for (int frame = 1; frame < 180; ++frame) {
    Frames(1);
    // Several changes within one frame count as a single deformation.
    if (filter->sharedMesh->changeCount() != last) ++deformations;
    last = filter->sharedMesh->changeCount();
  }
  // Three seconds: twice a second, give or take the frame on which the first falls due.
  EXPECT_GE(deformations, 5);
  EXPECT_LE(deformations, 6);
}

}  // namespace
