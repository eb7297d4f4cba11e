#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// Triangle geometry: per-vertex positions, normals, texture coordinates, colours and tangents
// (w = +1 or -1, the handedness of the bitangent), and triangles as index triples. Front faces
// wind clockwise seen from the front, so a face's normal is Cross(b - a, c - a).
//
// Every per-vertex attribute is either empty or has one entry per vertex; a list of another
// length is logged and refused. A new vertex count cuts or default-fills the attributes present,
// and drops the triangles (logged) when they refer past the new end.
class Mesh : public Object {
 public:
  Mesh() = default;
  // A copy of every attribute and the bounds.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors);
  const std::vector<Vector4>& tangents() const { return tangents_; }
  void SetTangents(std::vector<Vector4> tangents);
  const std::vector<int>& triangles() const { return triangles_; }
  // A multiple of three indices, each naming a vertex; recalculates the bounds.
  void SetTriangles(std::vector<int> triangles);

  // Local-space box around the vertices, as last recalculated (or set).
  const Bounds& bounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }

  // Each vertex gets the sum of the face normals of its triangles weighted by their areas,
  // normalised. Vertices are not welded: a vertex split at a seam keeps its own side's normal.
  void RecalculateNormals();
  // From the normals and texture coordinates (both needed; else logged and unchanged).
  void RecalculateTangents();
  void RecalculateBounds();

  // A hint that the mesh is rewritten often (deformers); the renderer keeps it in dynamic memory.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  // Grows with every change of the vertices, attributes or triangles, so a renderer can tell
  // when to upload the mesh again.
  unsigned changeCount() const { return changeCount_; }

  // Removes all geometry.
  void Clear();

 private:
  template <class Attribute>
  void SetAttribute(std::vector<Attribute>& target, std::vector<Attribute> values,
                    const char* what);

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<Vector4> tangents_;
  std::vector<int> triangles_;
  Bounds bounds_;
  bool dynamic_ = false;
  unsigned changeCount_ = 0;
};

}  // namespace engine
