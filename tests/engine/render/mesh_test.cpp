/*
 * Tests that a mesh keeps its vertices, attributes, triangles and bounds consistent, and that
 * normals and tangents are derived correctly from them. Vertices come first, since attributes and
 * triangle indices are checked against their count; tangents in turn need normals and texture
 * coordinates. Rejected input leaves the earlier data in place and logs an error, which the tests
 * read from a captured log.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/math_expectations.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::testing::Near;

class MeshTest : public ::testing::Test {
 protected:
  MeshTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {}

  // A quad in the z = 0 plane seen from -z (its front), texture coordinates following x and y.
  static void MakeQuad(Mesh& mesh) {
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // The winding sets the front: for triangle 0, 1, 2 the edges (0, 1, 0) and (1, 1, 0) have the
    // cross product (0, 0, -1), which faces -z.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  }

  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
  Mesh mesh_;
};

TEST_F(MeshTest, NormalsAreAreaWeightedFaceNormals) {
  // Vertex 0 is shared by a large triangle facing -z (area 2) and a small one facing -x
  // (area 0.5); vertex 5 belongs to no triangle.
  mesh_.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {0, 0, 1}, {0, 1, 0}, {5, 5, 5}});
  mesh_.SetTriangles({0, 1, 2, 0, 3, 4});
  mesh_.RecalculateNormals();
  const auto& n = mesh_.normals();
  ASSERT_EQ(n.size(), 6u);
  // The unnormalised cross products carry the weighting, as their length is twice the area: (0, 0,
  // -4) for the large triangle plus (-1, 0, 0) for the small one gives (-1, 0, -4).
  EXPECT_TRUE(Near(n[0], Vector3(-1, 0, -4).Normalized()));  // not the plain average (-1, 0, -1)
  EXPECT_TRUE(Near(n[1], Vector3(0, 0, -1)));
  EXPECT_TRUE(Near(n[2], Vector3(0, 0, -1)));
  EXPECT_TRUE(Near(n[3], Vector3(-1, 0, 0)));
  EXPECT_TRUE(Near(n[4], Vector3(-1, 0, 0)));
  // A vertex without triangles sums to zero and must stay zero, not turn into NaN when normalised.
  EXPECT_TRUE(Near(n[5], Vector3::zero()));
}

TEST_F(MeshTest, QuadNormalsAndTangentsFollowTheWindingAndTexture) {
  MakeQuad(mesh_);
  mesh_.RecalculateNormals();
  mesh_.RecalculateTangents();
  for (int v = 0; v < 4; ++v) {
    EXPECT_TRUE(Near(mesh_.normals()[v], Vector3(0, 0, -1)));
    // The tangent follows u along +x. The w sign turns cross(normal, tangent) towards v: (0, 0,
    // -1) x (1, 0, 0) is (0, -1, 0), so w = -1 is needed to reach +y.
    EXPECT_TRUE(Near(mesh_.tangents()[v], Vector4(1, 0, 0, -1)));
  }
  // Mirroring the texture horizontally turns the tangent and flips the bitangent's side.
  mesh_.SetUVs({{1, 0}, {1, 1}, {0, 1}, {0, 0}});
  mesh_.RecalculateTangents();
  EXPECT_TRUE(Near(mesh_.tangents()[0], Vector4(-1, 0, 0, 1)));
}

TEST_F(MeshTest, TangentsNeedNormalsAndTextureCoordinates) {
  mesh_.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  mesh_.SetTriangles({0, 1, 2});
  mesh_.RecalculateTangents();
  EXPECT_TRUE(mesh_.tangents().empty());
  EXPECT_TRUE(
      log_->Contains(platform::LogLevel::Error, "tangents need normals and texture coordinates"));
}

TEST_F(MeshTest, TrianglesMustNameVerticesAndUpdateTheBounds) {
  MakeQuad(mesh_);
  // MakeQuad never asks for bounds, so this box, given as centre and extents, comes from its
  // setters.
  EXPECT_EQ(mesh_.bounds(), (engine::Bounds{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}));
  // Index 4 is one past the last of four vertices, and the next call's two indices do not form a
  // whole triangle. Both lists are refused entirely, so the quad's six indices remain.
  mesh_.SetTriangles({0, 1, 4});
  mesh_.SetTriangles({0, 1});
  EXPECT_EQ(mesh_.triangles().size(), 6u);
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log_->Contains("triangle index 4 is outside the 4 vertices"));
}

TEST_F(MeshTest, AttributesKeepOneEntryPerVertex) {
  MakeQuad(mesh_);
  mesh_.SetColors({engine::Color::red()});  // one colour for four vertices
  EXPECT_TRUE(mesh_.colors().empty());
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error, "1 colours for 4 vertices"));

  // Growing keeps the attributes in step; shrinking below what the triangles use drops them.
  mesh_.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(mesh_.uv().size(), 5u);
  EXPECT_EQ(mesh_.triangles().size(), 6u);
  // The quad's second triangle uses vertex 3, which no longer exists. The whole list is dropped,
  // including the first triangle, which would still be valid.
  mesh_.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_EQ(mesh_.uv().size(), 3u);
  EXPECT_TRUE(mesh_.triangles().empty());
  EXPECT_TRUE(
      log_->Contains(platform::LogLevel::Warning, "the triangles refer past the new 3 vertices"));
}

TEST_F(MeshTest, MovedVerticesNeedBoundsRecalculated) {
  MakeQuad(mesh_);
  mesh_.SetVertices({{0, 0, 0}, {0, 3, 0}, {1, 3, -2}, {1, 0, 0}});
  // Setting vertices on a mesh that already has triangles leaves the old box: its top is still y =
  // 1 though vertices now reach y = 3.
  EXPECT_EQ(mesh_.bounds().max(), Vector3(1, 1, 0));
  mesh_.RecalculateBounds();
  EXPECT_EQ(mesh_.bounds(), engine::Bounds::FromMinMax({0, 0, -2}, {1, 3, 0}));

  Mesh copy(mesh_);
  EXPECT_EQ(copy.vertices(), mesh_.vertices());
  EXPECT_EQ(copy.bounds(), mesh_.bounds());
  EXPECT_FALSE(copy.isDynamic());
  copy.MarkDynamic();
  EXPECT_TRUE(copy.isDynamic());
  // Clearing the copy must not touch the source, which shows that the two hold separate arrays.
  copy.Clear();
  EXPECT_EQ(copy.vertexCount(), 0);
  EXPECT_EQ(mesh_.vertexCount(), 4);
}

}  // namespace
