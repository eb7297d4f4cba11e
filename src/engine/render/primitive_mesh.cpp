/*
 * Builds the quad, plane and sphere meshes in code and hands them to objects that ask for a shape.
 * The builders run once, on the first request, and the results are shared, so changing a returned
 * mesh changes it for its other users; MeshFilter::mesh() gives an object its own copy.
 * PrimitiveMesh connects this to a scene by filling the MeshFilter beside it as it wakes.
 */
#include "engine/render/primitive_mesh.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_filter.h"
#include "platform/log.h"

namespace engine {
namespace {

std::shared_ptr<Mesh> MakeQuad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "quad";
  // Vertices go first: texture coordinates must match their count and triangles must name existing
  // ones. Normals come last because they are summed from the triangles.
  mesh->SetVertices(
      {{-0.5f, -0.5f, 0.f}, {-0.5f, 0.5f, 0.f}, {0.5f, 0.5f, 0.f}, {0.5f, -0.5f, 0.f}});
  mesh->SetUVs({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<Mesh> MakePlane() {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, {5.f, 0.f, 5.f}, {5.f, 0.f, -5.f}});
  mesh->SetUVs({{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}});
  // The first triangle has edges (0, 0, 10) and (10, 0, 10), whose cross product (0, 100, 0)
  // points to +y, the visible side.
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  return mesh;
}

// Latitude rings from the south pole up, each with longitude columns; the seam repeats its
// column so texture coordinates run 0..1 across.
std::shared_ptr<Mesh> MakeSphere(int rings, int columns) {
  // Both counts must be positive, as they are divisors. 24 rings and 48 columns give 25 * 49 =
  // 1225 vertices.
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  for (int ring = 0; ring <= rings; ++ring) {
    const float v = static_cast<float>(ring) / static_cast<float>(rings);
    const float latitude = (v - 0.5f) * kPi;
    for (int column = 0; column <= columns; ++column) {
      const float u = static_cast<float>(column) / static_cast<float>(columns);
      // Runs from -pi to pi, so the middle column faces +z and the seam lies at -z.
      const float longitude = (u - 0.5f) * 2.f * kPi;
      vertices.push_back({0.5f * std::cos(latitude) * std::sin(longitude),
                          0.5f * std::sin(latitude),
                          0.5f * std::cos(latitude) * std::cos(longitude)});
      uvs.push_back({u, v});
    }
  }
  std::vector<int> triangles;
  // A row holds one vertex more than there are columns because of the repeated seam. With 48
  // columns, the first cell has a = 0, b = 1, c = 49 and d = 50.
  const int stride = columns + 1;
  for (int ring = 0; ring < rings; ++ring) {
    for (int column = 0; column < columns; ++column) {
      const int a = ring * stride + column;
      const int b = a + 1;
      const int c = a + stride;
      const int d = c + 1;
      // Clockwise seen from outside.
      triangles.insert(triangles.end(), {a, d, c, a, b, d});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

// All three shapes are built on the first call, whichever is asked for. A value outside the enum
// gets the quad.
std::shared_ptr<Mesh> PrimitiveMeshOf(PrimitiveShape shape) {
  static const std::shared_ptr<Mesh> quad = MakeQuad();
  static const std::shared_ptr<Mesh> plane = MakePlane();
  static const std::shared_ptr<Mesh> sphere = MakeSphere(24, 48);
  switch (shape) {
    case PrimitiveShape::Quad:
      return quad;
    case PrimitiveShape::Plane:
      return plane;
    case PrimitiveShape::Sphere:
      return sphere;
  }
  return quad;
}

// The shape is read here once, so it has to be set before the component wakes.
void PrimitiveMesh::Awake() {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter) {
    platform::Log::Error("PrimitiveMesh: '" + gameObject().name() + "' has no MeshFilter");
    return;
  }
  filter->sharedMesh = PrimitiveMeshOf(shape);
}

}  // namespace engine
