/*
 * Keeps vertex lists, triangle indices and bounds in step while callers rewrite them. Positions
 * come first: attribute and index lists are checked against the vertices present when they arrive.
 * SetTriangles refreshes the bounds, whereas SetVertices leaves them as they were until
 * RecalculateBounds runs. RecalculateTangents reads the normals, so RecalculateNormals has to run
 * before it when the shape has changed.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace engine {

// The Object base is default-constructed instead of copied, and changeCount_ is not listed, so a
// copy starts counting at 0 again.
Mesh::Mesh(const Mesh& other)
    : Object(),
      name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      tangents_(other.tangents_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      dynamic_(other.dynamic_) {}

// Serves the four attribute setters; what only words the log message. An empty list is accepted
// and removes the attribute. With 4 vertices, a list of 3 is refused and both target and
// changeCount_ stay untouched.
template <class Attribute>
void Mesh::SetAttribute(std::vector<Attribute>& target, std::vector<Attribute> values,
                        const char* what) {
  if (!values.empty() && values.size() != vertices_.size()) {
    platform::Log::Error("Mesh '" + name + "': " + std::to_string(values.size()) + " " + what +
                         " for " + std::to_string(vertices_.size()) + " vertices");
    return;
  }
  target = std::move(values);
  ++changeCount_;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  ++changeCount_;
  // Read before the move, after which the parameter's contents are unspecified.
  const std::size_t count = vertices.size();
  vertices_ = std::move(vertices);
  // An absent attribute stays absent. Going from 4 to 6 vertices gives a present one two
  // value-initialised entries; going to 3 cuts its last.
  auto fit = [count](auto& attribute) {
    if (!attribute.empty()) attribute.resize(count);
  };
  fit(normals_);
  fit(uv_);
  fit(colors_);
  fit(tangents_);
  // After shrinking from 4 vertices to 3, a single index 3 is enough to drop the whole triangle
  // list, not just the triangle using it.
  const bool refersPastEnd = std::any_of(triangles_.begin(), triangles_.end(), [count](int index) {
    return static_cast<std::size_t>(index) >= count;
  });
  if (refersPastEnd) {
    platform::Log::Warning("Mesh '" + name + "': the triangles refer past the new " +
                           std::to_string(count) + " vertices and were removed");
    triangles_.clear();
  }
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  SetAttribute(normals_, std::move(normals), "normals");
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  SetAttribute(uv_, std::move(uv), "texture coordinates");
}
void Mesh::SetColors(std::vector<Color> colors) {
  SetAttribute(colors_, std::move(colors), "colours");
}
void Mesh::SetTangents(std::vector<Vector4> tangents) {
  SetAttribute(tangents_, std::move(tangents), "tangents");
}

// The whole list is checked before it is taken, so a refused one leaves the old triangles and
// bounds in place. The vertices have to be set first, because indices are tested against them.
void Mesh::SetTriangles(std::vector<int> triangles) {
  ++changeCount_;
  if (triangles.size() % 3 != 0) {
    platform::Log::Error("Mesh '" + name + "': " + std::to_string(triangles.size()) +
                         " triangle indices is not a multiple of 3");
    return;
  }
  const auto outside = std::find_if(triangles.begin(), triangles.end(), [this](int index) {
    return index < 0 || static_cast<std::size_t>(index) >= vertices_.size();
  });
  if (outside != triangles.end()) {
    platform::Log::Error("Mesh '" + name + "': triangle index " + std::to_string(*outside) +
                         " is outside the " + std::to_string(vertices_.size()) + " vertices");
    return;
  }
  triangles_ = std::move(triangles);
  RecalculateBounds();
}

void Mesh::RecalculateNormals() {
  ++changeCount_;
  // The cross product's length is twice the triangle's area, which gives the area weighting.
  std::vector<Vector3> sums(vertices_.size());
  // Written as t + 2 < size because size() - 2 would wrap around for an empty list.
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t];
    const int b = triangles_[t + 1];
    const int c = triangles_[t + 2];
    // For a = (0,0,0), b = (0,1,0), c = (1,0,0) this is (0,0,-1), pointing towards the viewer who
    // sees the corners run clockwise.
    const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) n = n.Normalized();
  normals_ = std::move(sums);
}

void Mesh::RecalculateTangents() {
  ++changeCount_;
  if (normals_.empty() || uv_.empty()) {
    platform::Log::Error("Mesh '" + name + "': tangents need normals and texture coordinates");
    return;
  }
  // Per vertex, the directions in which u and v grow, summed over its triangles.
  std::vector<Vector3> uDirections(vertices_.size());
  std::vector<Vector3> vDirections(vertices_.size());
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int i[3] = {triangles_[t], triangles_[t + 1], triangles_[t + 2]};
    const Vector3 edge1 = vertices_[i[1]] - vertices_[i[0]];
    const Vector3 edge2 = vertices_[i[2]] - vertices_[i[0]];
    const Vector2 uv1 = uv_[i[1]] - uv_[i[0]];
    const Vector2 uv2 = uv_[i[2]] - uv_[i[0]];
    // Each edge is a mix of the u and v directions with its texture offsets as weights, and this
    // determinant solves the pair of equations. With uv1 = (0,1) and uv2 = (1,0) it is -1, so
    // uDirection comes out as edge2 and vDirection as edge1.
    const float determinant = uv1.x * uv2.y - uv2.x * uv1.y;
    if (std::fabs(determinant) < 1e-12f) continue;  // no texture-space direction on this face
    const float r = 1.0f / determinant;
    const Vector3 uDirection = (edge1 * uv2.y - edge2 * uv1.y) * r;
    const Vector3 vDirection = (edge2 * uv1.x - edge1 * uv2.x) * r;
    for (int corner : i) {
      uDirections[corner] += uDirection;
      vDirections[corner] += vDirection;
    }
  }
  std::vector<Vector4> tangents(vertices_.size());
  for (std::size_t v = 0; v < vertices_.size(); ++v) {
    const Vector3& n = normals_[v];
    // Removing the part along the normal leaves the tangent lying in the surface; this counts on
    // normals of unit length.
    Vector3 tangent = (uDirections[v] - n * Vector3::Dot(n, uDirections[v])).Normalized();
    // Zero when no face gave a direction, or when the sum cancelled out or ran along the normal.
    // The helper axis changes from right to up once n.x reaches 0.9 in size, since a cross product
    // with a parallel axis vanishes.
    if (tangent.SqrMagnitude() == 0.0f) {
      // Any direction in the surface will do when the texture gives none.
      tangent =
          Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up()).Normalized();
    }
    // Negative where v runs against Cross(n, tangent), as on mirrored texture halves; a dot
    // product of exactly zero counts as +1.
    const float handedness =
        Vector3::Dot(Vector3::Cross(n, tangent), vDirections[v]) < 0.0f ? -1.0f : 1.0f;
    tangents[v] = Vector4(tangent, handedness);
  }
  tangents_ = std::move(tangents);
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh lies
  // away from it.
  Vector3 lo = vertices_.front();
  Vector3 hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// The name and the dynamic hint survive.
void Mesh::Clear() {
  ++changeCount_;
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  tangents_.clear();
  triangles_.clear();
  bounds_ = {};
}

}  // namespace engine
