#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

enum class PrimitiveShape {
  // 1 x 1 in the local x-y plane, seen from -z.
  Quad,
  // 10 x 10 in the local x-z plane, seen from +y.
  Plane,
  // Radius 0.5 around the origin, seen from outside.
  Sphere,
};

// The shared mesh of a shape, made once. Front faces wind clockwise as seen from the side named
// above.
std::shared_ptr<Mesh> PrimitiveMeshOf(PrimitiveShape shape);

// Gives the MeshFilter on its object the shape's mesh when it wakes, so scene files can use the
// shapes without a model file.
class PrimitiveMesh : public Component {
 public:
  PrimitiveMesh() : Component(false) {}
  PrimitiveShape shape = PrimitiveShape::Quad;
  void Awake() override;
};

}  // namespace engine
